#include "app/Advertising.h"
#include "app/BuildingDialogsBuilder.h"
#include "app/CoinScreensBuilder.h"
#include "app/EnemiesBuilder.h"
#include "app/BuildingShopBuilder.h"
#include "app/InterfaceIcons.h"
#include "app/PlayerRig.h"
#include "app/PlayHud.h"
#include "app/PopupLevelBuilder.h"
#include "app/PreviewBuilder.h"
#include "app/PlayerRig.h"
#include "app/SceneBuilders.h"
#include "app/SeeThroughCube.h"
#include "app/SettingScreensBuilder.h"
#include "app/ToolModelBuilder.h"
#include "app/TouchHud.h"
#include "app/WorldInterface.h"
#include "app/WorldNavigation.h"
#include "app/WorldSceneParts.h"
#include "building/BuildingPreview.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "enemies/EnemySpawner.h"
#include "data/GameCatalogs.h"
#include "data/SaveSystem.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SaveWorker.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldParticles.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/ui/UIRuntime.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "services/AppEventTracker.h"
#include "services/RemoteConfigControl.h"
#include "ui/BuildingShop.h"
#include "ui/InventoryManager.h"
#include "ui/RatingPanel.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"
#include "world/Loader.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {

namespace {

// The voxel world with its terrain from content, its save in the data folder and its renderer.
VoxelWorld& BuildVoxelWorld(Scene& scene) {
  VoxelWorld& world = BuildContentWorld(scene);
  std::string error;
  // A store that does not open now (a full disk, a read-only folder, a busy file) tries again at
  // every save; the player is told while saving fails.
  auto store = std::make_unique<SqliteWorldStore>();
  if (!store->Open(SaveSystem::PersistentDataPath() / "world.db", error)) Log::Error("World save: " + error);
  if (!store->RecoveryNote().empty()) Log::Error("World save: " + store->RecoveryNote());
  world.SetStore(std::move(store));
  return world;
}

}  // namespace

VoxelWorld& BuildContentWorld(Scene& scene) {
  GameObject& worldObject = scene.CreateObject("VoxelWorld");
  VoxelWorld& world = worldObject.AddComponent<VoxelWorld>();
  std::string error;
  if (!WorldContentLoader::Load(world, ContentFolder::Path(), error)) Log::Error(error);
  worldObject.AddComponent<ChunkRenderer>().UseWorld(world);
  BuildWorldNavigation(worldObject, world);
  // Inventory entries and slots name their pictures by the items' icon names. The application
  // ends its interface runtime, and the source with it, before its renderer goes.
  Renderer* renderer = scene.GetEngine().GetRenderer();
  RequestInterfaceIcons(world.BlockTypes(), renderer);
  if (UIRuntime* ui = scene.GetEngine().GetInterface())
    ui->Sprites().SetExtraSource([renderer](std::string_view name) -> const Sprite* {
      return renderer ? renderer->Icons().Find(name) : nullptr;
    });
  return world;
}

WorldView BuildWorldView(Scene& scene, VoxelWorld& world) {
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
  Camera& mainCamera = camera.AddComponent<Camera>();
  world.CameraAnchor = &camera.GetTransform();
  UIManager& screens = BuildWorldInterface(scene);
  world.UI = &screens;
  screens.Environment = &world;
  return {mainCamera, screens};
}

// The analytics events the data manager reports: a HUD coin or gem counter tapped.
void ConnectAnalytics(DataManager& data) {
  using Shop = Analytics::Feature_SHOP;
  data.ToggleShopCoinReported.Add([](TypeCoin type, FROM from) {
    Analytics::AppEventTracker::PushToggleShopCoin("", type == TypeCoin::Gem ? Shop::TYPE_SHOP::_gem : Shop::TYPE_SHOP::_coin,
                                                   Shop::ACTION_TYPE::_action, Shop::ACTION_NAME::_show_more_offer, from);
  });
}

namespace {

// The one owner of the player record, with the HUD it keeps current.
DataManager& BuildDataManager(Scene& scene, VoxelWorld& world, const GameCatalogs& catalogs, const PlayHud& hud, AdManager* ads) {
  GameObject& object = scene.CreateObject("DataManager");
  object.SetActive(false);
  DataManager& data = object.AddComponent<DataManager>();
  // Saves are written on their own thread: the 10 s auto-save never costs a frame.
  data._saveWorker = &object.AddComponent<SaveWorker>();
  data.Environment = &world;
  data._itemFactory = &catalogs.Items;
  data._buildingFactory = &catalogs.Buildings;
  data._levelData = &catalogs.Levels;
  hud.ConnectTo(data);
  data.PlayAudio.Add([](int id) { SoundManager::Instance()->PlayAudio(id); });
  ConnectAnalytics(data);
  data.LoadTutorialScene.Add([&scenes = scene.GetEngine().Scenes()] { Loader::Load(scenes, Loader::Scene::TutorialScene); });
  if (ads) data.AdsGateChanged.Add([ads](bool open) { ads->ShowAds = open; });
  object.SetActive(true);
  return data;
}

}  // namespace

// The pickaxe and the held block in the first-person right hand: small voxel models (a voxel of
// the arm is a sixteenth of a block).
void AddHandTools(PlayerActions& player, VoxelWorld& world) {
  Transform* hand = player.GetTransform().Find("Camera First Person/Model First Person/RightArm");
  if (!hand) return;
  Scene& scene = player.GetScene();
  const auto voxelOf = [&](const char* name) {
    Voxel voxel;
    voxel.Type = std::uint16_t(std::max(1, world.BlockTypes().Find(name)));
    voxel.Opacity = 15;
    return voxel;
  };
  GameObject& pickaxe = scene.CreateObject("Pickaxe", hand);
  pickaxe.GetTransform().SetLocalPosition({0.0f, 0.05f, 0.6f});
  pickaxe.GetTransform().SetLocalEulerAngles({-30.0f, 0.0f, 0.0f});
  pickaxe.GetTransform().SetLocalScale({1.0f / 16.0f, 1.0f / 16.0f, 1.0f / 16.0f});
  // Seven wide, ten high: a wooden handle up the middle and a stone head across the top.
  const Vector3Int size{7, 10, 1};
  std::vector<Voxel> cells(std::size_t(size.x * size.y * size.z));
  for (int y = 0; y < 9; ++y) cells[std::size_t(3 + size.x * y)] = voxelOf("Dark Planks");
  for (int x = 0; x < 7; ++x) cells[std::size_t(x + size.x * 9)] = voxelOf("Iron Block");
  cells[std::size_t(0 + size.x * 8)] = cells[std::size_t(6 + size.x * 8)] = voxelOf("Iron Block");
  VoxelModelRenderer& pickaxeModel = pickaxe.AddComponent<VoxelModelRenderer>();
  pickaxeModel.SetVoxels(size, std::move(cells));
  pickaxeModel.Pivot = {-3.5f, 0.0f, -0.5f};
  pickaxe.SetActive(false);
  GameObject& block = scene.CreateObject("Held Block", hand);
  block.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.7f});
  block.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
  block.AddComponent<VoxelModelRenderer>().Pivot = {-0.5f, -0.5f, -0.5f};
  block.SetActive(false);
  player._pickaxeFirstPerson = &pickaxe;
  player._blockFirstPerson = &block;
  player.SetCurrentAction(player.GetCurrentAction());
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
  keys._inventoryManager = hud.Manager->PushLink(hud.Inventory);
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

KeyboardMouseController& BuildKeyboardControls(Scene& scene, VoxelWorld& world, UIManager& screens, ToolBar& bar) {
  // The world activates its input controller and calls Init once it has initialised.
  KeyboardMouseController& keyboard = scene.CreateObject("Input").AddComponent<KeyboardMouseController>();
  keyboard.ScreenOverHud = [&screens] { return screens.Top() && screens.Top()->ID() != 0; };
  world.PcInputController = &keyboard;
  keyboard.SetWorld(&world);
  world.OnInitialized.Add([&keyboard, &bar] { ConnectWheel(keyboard, bar); });
  return keyboard;
}

namespace {

// The remotely tuned advert and rating settings: the last run's cache at once, then a fetch.
void BuildRemoteSettings(Scene& scene) {
  RemoteConfigControl& remote = scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
  const ServiceLinks& services = scene.GetEngine().Services();
  remote._preferences = services.Prefs;
  remote._service = services.RemoteConfig;
  remote._initializeOnStart = true;
}

// The marker on the next cell to fill: a glowing, see-through cube a little larger than a block.
GameObject& BuildNextCellMarker(Scene& scene, VoxelWorld& world) {
  GameObject& marker =
      BuildSeeThroughCube(scene, world, "Highlight Auto Building", "Gold Block", Color{1.0f, 0.95f, 0.4f, 0.45f});
  marker.GetTransform().SetLocalScale({1.08f, 1.08f, 1.08f});
  return marker;
}

}  // namespace

// Laying, filling, finishing and removing buildings, beside the player that owns them.
BuildingSites& BuildBuildingSites(Scene& scene, PlayerActions& player, VoxelWorld& world, DataManager& data) {
  GameObject& object = scene.CreateObject("Buildings");
  BuildingSites& sites = BuildingSites::AddTo(object, player, &data);
  sites._highlightAutoBuilding = &BuildNextCellMarker(scene, world);
  sites._fireworkEffect = &scene.CreateObject("Firework").AddComponent<WorldParticles>();
  sites.PlayAudio = [](int id) { SoundManager::Instance()->PlayAudio(id); };
  player.BuildTap = [&sites](Vector2 tap) { sites.Tap(tap); };
  // Timed completions the last run left unfinished start again a little after start-up.
  data.BeginBuilding.Add([&player](int i) { player.BeginBuilding(i); });
  return sites;
}

void BuildWorldScene(Scene& scene, std::optional<Vector2Int> spawnColumn, AdManager* ads) {
  const GameCatalogs* catalogs = GameCatalogs::Shared();
  if (!catalogs) {
    Log::Error("The world scene needs the catalogs loaded at start-up");
    return;
  }
  BuildRemoteSettings(scene);
  VoxelWorld& world = BuildVoxelWorld(scene);
  const WorldView view = BuildWorldView(scene, world);
  Camera& mainCamera = view.MainCamera;
  mainCamera.GetTransform().SetEulerAngles({-10.0f, 0.0f, 0.0f});
  UIManager& screens = view.Screens;
  const PlayHud hud = PlayHud::Build(screens, catalogs->Items);
  const BuildingDialogs dialogs = BuildingDialogs::Build(hud, catalogs->Buildings);
  const CoinScreens coinScreens = CoinScreens::Build(hud, catalogs->Items);
  BuildingShop& shop = BuildBuildingShop(screens, catalogs->Buildings);
  const TouchHud touch = TouchHud::Build(scene, hud);
  KeyboardMouseController& keyboard = BuildKeyboardControls(scene, world, screens, *hud.Bar);
  auto& player = static_cast<PlayerActions&>(BuildWorldPlayer(
      scene, world, &mainCamera, keyboard, [](GameObject& body) -> PlayerManager& { return body.AddComponent<PlayerActions>(); }));
  player.StartColumn = spawnColumn;
  if (ads) hud.Inventory->ShowAdUnit = ScreenAdRequest(*ads);
  DataManager& data = BuildDataManager(scene, world, *catalogs, hud, ads);
  coinScreens.Connect(hud, data, ads);
  const SettingScreens settings = SettingScreens::Build(screens);
  settings.Connect(data, keyboard, ads);
  BuildPopupLevel(hud, data, *catalogs, ads, settings.Rating);
  BuildFreeGem(hud, ads);
  ConnectPlayer(player, keyboard, hud);
  BuildingSites& sites = BuildBuildingSites(scene, player, world, data);
  dialogs.Connect(player, sites, keyboard, data, ads);
  ConnectBuildingShop(shop, screens, &data, ads, keyboard);
  // The shop's build button hands its pick to the placement preview.
  BuildBuildingPreview(scene, player, sites, screens, world)._buildingShop = &shop;
  shop.OpenPreview = [&player] { player.ChangeModeCameraPreviewBuilding(); };
  player._handTouchAnimation = shop._handTouchAnimation;
  AddHandTools(player, world);
  BuildToolModel(scene, player, world, catalogs->Buildings);
  if (EnemySpawner* enemies = BuildEnemies(scene, world, player.GetGameObject(), &mainCamera))
    ConnectPlayerStrike(player, *enemies, world);
  // Last: the touch controls take the links the keyboard's controller has been given.
  touch.Connect(world, keyboard, player, hud, shop, data, ads);
}

}  // namespace Stonemere
