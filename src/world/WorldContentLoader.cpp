/*
 * Reads a content folder into block types, a world definition and terrain settings, and hands them
 * to a world. Everything is parsed into local objects first, so a failed read leaves the world and
 * the caller's terrain as they were. Check stops after the parsing.
 */
#include "world/WorldContentLoader.h"

#include "platform/engine/AtomicFile.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/voxel/WorldDefinition.h"
#include "world/EarthTerrain.h"

namespace Stonemere {

bool WorldContentLoader::Read(const std::filesystem::path& contentFolder, BlockTypeList& types,
                              WorldDefinition& definition, EarthTerrain& terrain, std::string& error) {
  // Block types come first because the two later steps resolve block names through them.
  if (!types.LoadFile(contentFolder / "blocks.json", error)) return false;
  const std::filesystem::path worldFile = contentFolder / "world.json";
  std::string text;
  if (!AtomicFile::Read(worldFile, text, error)) {
    error = worldFile.string() + ": " + error;
    return false;
  }
  return definition.LoadText(text, worldFile.string(), types, error) &&
         terrain.Configure(text, worldFile.string(), types, error);
}

bool WorldContentLoader::Check(const std::filesystem::path& contentFolder, std::string& error) {
  BlockTypeList types;
  WorldDefinition definition;
  EarthTerrain terrain;
  return Read(contentFolder, types, definition, terrain, error);
}

bool WorldContentLoader::Load(VoxelWorld& world, EarthTerrain& terrain, const std::filesystem::path& contentFolder,
                              std::string& error) {
  BlockTypeList types;
  WorldDefinition definition;
  // Starts as a copy, so settings that Configure leaves alone carry over.
  EarthTerrain configured = terrain;
  if (!Read(contentFolder, types, definition, configured, error)) return false;
  world.BlockTypes() = std::move(types);
  world.Configure(definition);
  terrain = std::move(configured);
  // Passes a plain pointer to the caller's object, which must outlive its use by the world.
  world.SetTerrainGenerator(&terrain);
  return true;
}

bool WorldContentLoader::Load(VoxelWorld& world, const std::filesystem::path& contentFolder, std::string& error) {
  auto terrain = std::make_unique<EarthTerrain>();
  if (!Load(world, *terrain, contentFolder, error)) return false;
  // Replaces the plain pointer set by the call above with an owning one; the object's address
  // stays the same.
  world.SetTerrainGenerator(std::move(terrain));
  return true;
}

}  // namespace Stonemere
