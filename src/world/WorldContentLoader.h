#pragma once
#include <filesystem>
#include <string>

namespace Stonemere {

class BlockTypeList;
class EarthTerrain;
class VoxelWorld;
class WorldDefinition;

// Sets a world up from the content folder: block types (blocks.json), the world's settings
// and the terrain (world.json), then hands the terrain to the world. On error nothing is
// handed over and the message names the file.
class WorldContentLoader {
 public:
  static bool Load(VoxelWorld& world, EarthTerrain& terrain, const std::filesystem::path& contentFolder,
                   std::string& error);
  // The same with a terrain the world keeps.
  static bool Load(VoxelWorld& world, const std::filesystem::path& contentFolder, std::string& error);
  // Reads and checks the same files without a world: the game refuses to start on an error.
  static bool Check(const std::filesystem::path& contentFolder, std::string& error);

 private:
  static bool Read(const std::filesystem::path& contentFolder, BlockTypeList& types, WorldDefinition& definition,
                   EarthTerrain& terrain, std::string& error);
};

}  // namespace Stonemere
