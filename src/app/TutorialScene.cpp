#include "app/BuildingShopBuilder.h"
#include "app/PlayHud.h"
#include "app/PlayerRig.h"
#include "app/SceneBuilders.h"
#include "app/TouchHud.h"
#include "app/TutorialOverlayBuilder.h"
#include "app/WorldInterface.h"
#include "app/WorldSceneParts.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "ui/BuildingShop.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

// The tutorial needs a few steps of ground around the player: a small world loads fast.
constexpr int TutorialViewDistance = 3;

// The record's owner in the tutorial. Its saves are written at once, so the world scene that
// follows reads the reward from the file; it has no world to save (the tutorial's land is
// thrown away) and no tutorial to send a new player to (it is in it).
DataManager& BuildTutorialDataManager(Scene& scene, const GameCatalogs& catalogs, const PlayHud& hud, AdManager* ads) {
  GameObject& object = scene.CreateObject("DataManager");
  object.SetActive(false);
  DataManager& data = object.AddComponent<DataManager>();
  data._itemFactory = &catalogs.Items;
  data._buildingFactory = &catalogs.Buildings;
  data._levelData = &catalogs.Levels;
  hud.ConnectTo(data);
  data.PlayAudio.Add([](int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(id);
  });
  ConnectAnalytics(data);
  if (ads) data.AdsGateChanged.Add([ads](bool open) { ads->ShowAds = open; });
  object.SetActive(true);
  return data;
}

}  // namespace

// The world's land without its save, the player, the HUD with the inventory, the tool bar and
// the building shop, and the tutorial over them. Its screens ask for no adverts: the tutorial
// keeps them away.
void BuildTutorialScene(Scene& scene, AdManager* ads) {
  const GameCatalogs* catalogs = GameCatalogs::Shared();
  if (!catalogs) {
    Log::Error("The tutorial scene needs the catalogs loaded at start-up");
    return;
  }
  VoxelWorld& world = BuildContentWorld(scene);
  world.SetViewDistance(TutorialViewDistance);
  const WorldView view = BuildWorldView(scene, world);
  Camera& mainCamera = view.MainCamera;
  UIManager& screens = view.Screens;
  const PlayHud hud = PlayHud::Build(screens, catalogs->Items);
  BuildingShop& shop = BuildBuildingShop(screens, catalogs->Buildings);
  const TouchHud touch = TouchHud::Build(scene, hud, true);
  KeyboardMouseController& keyboard = BuildKeyboardControls(scene, world, screens, *hud.Bar);
  auto& player = static_cast<PlayerActions&>(BuildWorldPlayer(
      scene, world, &mainCamera, keyboard, [](GameObject& body) -> PlayerManager& { return body.AddComponent<PlayerActions>(); }));
  DataManager& data = BuildTutorialDataManager(scene, *catalogs, hud, ads);
  ConnectPlayer(player, keyboard, hud);
  BuildBuildingSites(scene, player, world, data);
  ConnectBuildingShop(shop, screens, &data, nullptr, keyboard);
  AddHandTools(player, world);
  // The steps' prompts and targets are those of the controls the game starts with.
  const InputSystem* input = InputOf(world);
  BuildTutorialOverlay(hud, touch, shop, player, world, data, keyboard, !(input && input->TouchControls()));
  // Last: the touch controls take the links the keyboard's controller has been given.
  touch.Connect(world, keyboard, player, hud, shop, data, nullptr);
}

}  // namespace Stonemere
