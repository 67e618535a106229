/*
 * Sets up the building capture tool in a scene: one ToolModel component, three tinted see-through
 * marker cubes and the callbacks through which the player's actions drive it. The shop entry for
 * new captures is read from a content file, and its success decides whether the tool gets a folder
 * to save in.
 */
#include "app/ToolModelBuilder.h"

#include <string>

#include "app/SeeThroughCube.h"
#include "building/PlayerActions.h"
#include "building/ToolModel.h"
#include "data/BuildingSidecar.h"
#include "data/SaveSystem.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Stonemere {

namespace {
constexpr const char* NewBuildingFile = "captured-building.json";

// Scaled a tenth beyond the cube's built size, so that its faces do not coincide with those of a
// block that size.
GameObject& Mark(Scene& scene, VoxelWorld& world, const char* name, Color tint) {
  GameObject& mark = BuildSeeThroughCube(scene, world, name, "Gold Block", tint);
  mark.GetTransform().SetLocalScale({1.1f, 1.1f, 1.1f});
  return mark;
}

// The shop entry a new capture starts with; without it captures are kept in memory only.
bool ReadNewBuilding(ToolModel& tool) {
  const std::filesystem::path file = ContentFolder::File(NewBuildingFile);
  std::string text, error;
  // Parsing runs only if the file was read, and both steps report through the same error text, so
  // the warning names whichever failed.
  if (!AtomicFile::Read(file, text, error) || !BuildingSidecar::Read(text, file.string(), tool.NewBuilding, error)) {
    Log::Warning(error + "; captures are not saved");
    return false;
  }
  return true;
}
}  // namespace

ToolModel& BuildToolModel(Scene& scene, PlayerActions& player, VoxelWorld& world, const BuildingFactory& buildings) {
  ToolModel& tool = scene.CreateObject("ToolModel").AddComponent<ToolModel>();
  tool.Environment = &world;
  tool.PlayerManager = &player;
  tool.BuildingFactory = &buildings;
  tool.DiamondOne = &Mark(scene, world, "DiamondOne", Color{0.3f, 0.6f, 1.0f, 0.5f});
  tool.DiamondTwo = &Mark(scene, world, "DiamondTwo", Color{1.0f, 0.4f, 0.3f, 0.5f});
  tool.DiamondThree = &Mark(scene, world, "DiamondThree", Color{0.4f, 1.0f, 0.4f, 0.5f});
  tool.TestVolumeBlock = "Stone";  // the content has no block "1"
  if (ReadNewBuilding(tool)) tool.DataFolder = SaveSystem::PersistentDataPath();
  // The callbacks refer to the component itself, not to this function's local name for it, so they
  // work after the return for as long as the component exists.
  player.BoxCorner = [&tool](int corner, Vector3 centre) { tool.SetCorner(corner, centre); };
  player.StartCapture = [&tool] { tool.StartCreate(); };
  player.TestCapture = [&tool] { tool.LoadModelFromOther(); };
  player.LoadCapture = [&tool] { tool.LoadModelFromMy(); };
  return tool;
}

}  // namespace Stonemere
