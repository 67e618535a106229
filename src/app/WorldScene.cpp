#include "app/InterfaceIcons.h"
#include "app/PlayerRig.h"
#include "app/PlayHud.h"
#include "app/PlayerRig.h"
#include "app/SceneBuilders.h"
#include "app/WorldInterface.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/SaveSystem.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISprites.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/SoundManager.h"
#include "ui/InventoryManager.h"
#include "ui/ToolBar.h"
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
  // Inventory entries and slots name their pictures by the items' icon names.
  UISprites::SetExtraSource([](std::string_view name) -> const Sprite* {
    Renderer* renderer = Renderer::Current();
    return renderer ? renderer->Icons().Find(name) : nullptr;
  });
  return world;
}

// The one owner of the player record, with the HUD it keeps current.
void BuildDataManager(Scene& scene, const GameCatalogs& catalogs, const PlayHud& hud) {
  GameObject& object = scene.CreateObject("DataManager");
  object.SetActive(false);
  DataManager& data = object.AddComponent<DataManager>();
  data._itemFactory = &catalogs.Items;
  data._buildingFactory = &catalogs.Buildings;
  data._levelData = &catalogs.Levels;
  hud.ConnectTo(data);
  data.PlayAudio.Add([](int id) { SoundManager::Instance()->PlayAudio(id); });
  object.SetActive(true);
}

// The tool bar and the inventory ask the player for its block action and its attention.
void ConnectPlayer(PlayerActions& player, KeyboardMouseController& keys, const PlayHud& hud) {
  player._toolBar = hud.Bar;
  player.SaveWorldNow = [] {
    if (DataManager::HasInstance()) DataManager::Instance()->SaveWorld();
  };
  hud.Bar->SlotSelected = [&player, &keys] {
    player.SetCurrentAction(CurrentAction::Block);
    keys.DeactiveProgressBuilding();
  };
  hud.Bar->PlayAudio.Add([](int id) { SoundManager::Instance()->PlayAudio(id); });
  hud.Inventory->SetPlayerInteracting = [&player](bool interacting) { player.SetInteracting(interacting); };
  keys._inventoryManager = hud.Inventory;
}

// The mouse wheel steps through the slots while the world has the pointer. The action set
// exists once the world has started its input controller.
void ConnectWheel(KeyboardMouseController& keys, ToolBar& bar) {
  InputController* actions = keys.GetInputController();
  if (!actions) return;
  actions->Movement().MouseScrollWheel().Performed.Add([&bar, &keys](const InputController::CallbackContext& c) {
    const float steps = c.ReadValue<Vector2>().y;
    if (steps == 0.0f || !keys.Focused || !bar.GetGameObject().ActiveInHierarchy()) return;
    bar.CycleCurrentPlaceholder(steps > 0.0f ? -1 : 1);
  });
}

}  // namespace

void BuildWorldScene(Scene& scene) {
  const GameCatalogs* catalogs = GameCatalogs::Shared();
  if (!catalogs) {
    Log::Error("The world scene needs the catalogs loaded at start-up");
    return;
  }
  VoxelWorld& world = BuildVoxelWorld(scene);
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
  camera.GetTransform().SetEulerAngles({-10.0f, 0.0f, 0.0f});
  world.MainCamera = &camera.AddComponent<Camera>();
  UIManager& screens = BuildWorldInterface(scene);
  world.UI = &screens;
  screens.Environment = &world;
  const PlayHud hud = PlayHud::Build(screens, catalogs->Items);
  // The world activates its input controller and calls Init once it has initialised.
  KeyboardMouseController& keyboard = scene.CreateObject("Input").AddComponent<KeyboardMouseController>();
  keyboard._uiManager = &screens;
  world.PcInputController = &keyboard;
  world.OnInitialized.Add([&keyboard, bar = hud.Bar] { ConnectWheel(keyboard, *bar); });
  auto& player = static_cast<PlayerActions&>(BuildWorldPlayer(
      scene, world, keyboard, [](GameObject& body) -> PlayerManager& { return body.AddComponent<PlayerActions>(); }));
  BuildDataManager(scene, *catalogs, hud);
  ConnectPlayer(player, keyboard, hud);
}

}  // namespace Stonemere
