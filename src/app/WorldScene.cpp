#include "app/InterfaceIcons.h"
#include "app/PlayerRig.h"
#include "app/SceneBuilders.h"
#include "app/WorldInterface.h"
#include "data/SaveSystem.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "ui/UIManager.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {

namespace {

// The voxel world with its terrain from content, its save in the data folder and its renderer.
VoxelWorld& BuildVoxelWorld(Scene& scene) {
  GameObject& worldObject = scene.CreateObject("VoxelWorld");
  VoxelWorld& world = worldObject.AddComponent<VoxelWorld>();
  std::string error;
  if (!WorldContentLoader::Load(world, ContentFolder::Path(), error)) Log::Error(error);
  auto store = std::make_unique<SqliteWorldStore>();
  if (store->Open(SaveSystem::PersistentDataPath() / "world.db", error)) {
    if (!store->RecoveryNote().empty()) Log::Error("World save: " + store->RecoveryNote());
    world.SetStore(std::move(store));
  } else {
    Log::Error("World save: " + error + "; changes to the world will not be kept");
  }
  worldObject.AddComponent<ChunkRenderer>().UseWorld(world);
  RequestInterfaceIcons(world.BlockTypes());
  return world;
}

}  // namespace

void BuildWorldScene(Scene& scene) {
  VoxelWorld& world = BuildVoxelWorld(scene);
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
  camera.GetTransform().SetEulerAngles({-10.0f, 0.0f, 0.0f});
  world.MainCamera = &camera.AddComponent<Camera>();
  UIManager& screens = BuildWorldInterface(scene);
  world.UI = &screens;
  // The world activates its input controller and calls Init once it has initialised.
  KeyboardMouseController& keyboard = scene.CreateObject("Input").AddComponent<KeyboardMouseController>();
  keyboard._uiManager = &screens;
  world.PcInputController = &keyboard;
  BuildWorldPlayer(scene, world, keyboard);
}

}  // namespace Stonemere
