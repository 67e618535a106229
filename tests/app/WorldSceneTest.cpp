#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CatalogBuildingPick.h"
#include "app/SceneBuilders.h"
#include "building/AutoBuilding.h"
#include "building/BuildingPreview.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "building/TimedBuilding.h"
#include "building/ToolModel.h"
#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAttackAction.h"
#include "enemies/EnemyContent.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemySpawner.h"
#include "enemies/EnemyStats.h"
#include "input/DualTouchController.h"
#include "input/InputControllerBase.h"
#include "input/KeyboardMouseController.h"
#include "input/TouchJoystick.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/SaveWorker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/FakeAnalyticsSender.h"
#include "services/TrackerController.h"
#include "support/SceneTestSetup.h"
#include "support/UITest.h"
#include "ui/BuildingProgressBar.h"
#include "ui/BuildingShop.h"
#include "ui/CompleteBuilding.h"
#include "ui/FinishBuilding.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "ui/PlaceHolder.h"
#include "ui/PreviewModelUI.h"
#include "ui/RatingPanel.h"
#include "ui/RemoveBuilding.h"
#include "ui/SettingPanel.h"
#include "ui/ShopBuildingItem.h"
#include "ui/ToolBar.h"
#include "ui/MiniMap.h"
#include "ui/NotEnoughCoin.h"
#include "ui/UIManager.h"
#include "world/SpawnSearch.h"

namespace Stonemere {
namespace {

constexpr int Stone = 0;  // the first item of the catalog

// The whole world scene, run headless with a fixed clock, fed keys and clicks through the
// input layer. The player record exists (Stone: 3 in stock) so the scene stays the world.
class WorldSceneTest : public Testing::UITest {
 protected:
  WorldSceneTest() : folder("worldscene") {}
  void SetUp() override {
    UITest::SetUp();
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    ASSERT_NO_FATAL_FAILURE(Testing::PrepareForScenes(engine, input));
    UserData record;
    record.NameUser = "Tester";
    record.Level = 1;
    record.ItemDatas = {{Stone, GameCatalogs::Shared()->Items.ItemDatas[Stone].voxelDefinition, 3}};
    EXPECT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
    input.SetScreenSize({1920.0f, 1080.0f});
  }
  ~WorldSceneTest() override { SaveSystem::ClearKey(); }

  // The scene writes its saves on its save worker: the test reads the files once they are written.
  static void WaitForSaves() {
    if (DataManager::HasInstance() && DataManager::Instance()->_saveWorker) DataManager::Instance()->_saveWorker->WaitIdle();
  }

  // Builds the scene and runs until the player has been let go after the chunk wait.
  void StartWorld(std::optional<Vector2Int> spawnColumn = {}) {
    BuildWorldScene(scene(), spawnColumn);
    world = scene().FindObjectOfType<VoxelWorld>();
    ASSERT_NE(world, nullptr);
    world->SetViewDistance(2);
    for (int i = 0; i < 3000 && !(player() && player()->Enabled() && world->initialized); ++i) {
      Step();
      world->Generation().WaitUntilIdle();
    }
    ASSERT_TRUE(player() && player()->Enabled()) << "the player was never let go";
    bar = dynamic_cast<ToolBar*>(player()->_toolBar);
    ASSERT_NE(bar, nullptr) << "the player places from the HUD's tool bar";
    manager = scene().FindObjectOfType<UIManager>();
    inventory = scene().FindObjectOfType<InventoryManager>(true);
    RunFor(2.5);  // the home screen comes up 2 s after the world is ready
    for (int i = 0; i < 1200 && !player()->OnGround(); ++i) Step();  // the player drops in from above
    RunFor(0.5);
    ASSERT_TRUE(player()->OnGround());
  }
  PlayerActions* player() { return PlayerActions::Instance(); }
  int StockOf(int id) {
    const UserData::ItemData* record = InventoryManager::FindStock(id);
    return record ? record->Amount : -1;
  }
  void Key(const char* key) {
    input.QueueKey(key, true);
    Step();
    input.QueueKey(key, false);
    Step();
  }
  void MouseButton(const char* button, int frames = 1) {
    input.QueueMouseButton(button, true);
    Step(frames);
    input.QueueMouseButton(button, false);
    Step();
  }
  // Points the mouse below and left of the screen centre, where the ground in front of the
  // player is and no interface is.
  void AimAtGround() {
    input.QueueMouseMotion(GroundPoint, {0, 0});
    Step();
  }
  // Where the aimed ray meets the world and the cell a block placed there would fill.
  VoxelHit AimedHit() {
    const Ray ray = player()->GetCameraRay();
    VoxelHit hit;
    world->RayCast(FloatingOrigin::SceneToWorld(ray.origin), ray.direction, hit, 8.0f);
    return hit;
  }
  // The cell a block placed at that hit fills: against the face hit, or in place of a plant
  // (the ground in front of the player often grows tall grass).
  static Vector3Int PlacedCell(const VoxelHit& hit) {
    if (hit.Type && hit.Type->IsCross()) return hit.Cell;
    return hit.Cell + Vector3Int{int(hit.Normal.x), int(hit.Normal.y), int(hit.Normal.z)};
  }
  void FillSlotZeroWithStone() {
    Key("i");
    ASSERT_EQ(manager->Top(), inventory);
    inventory->Entries()[Stone]->GetButton()->Press();
    bar->PlaceHolder[0]->ItemUIHand->GetButton()->Press();
    inventory->_closeInventory->Press();
    Step();
    ASSERT_TRUE(bar->CurrentHand()->HasItem());
  }

  static constexpr Vector2 GroundPoint{700.0f, 980.0f};
  Testing::TempFolder folder;
  InputSystem input{engine};
  VoxelWorld* world = nullptr;
  ToolBar* bar = nullptr;
  UIManager* manager = nullptr;
  InventoryManager* inventory = nullptr;
};

TEST_F(WorldSceneTest, AClickPlacesTheSlotsBlockTakesOneFromStockAndRaisesTheEvent) {
  StartWorld();
  FillSlotZeroWithStone();
  int placedEvents = 0;
  player()->EventOnPlaceBlock.Add([&] { ++placedEvents; });
  std::vector<Vector3Int> placedCells;
  world->VoxelPlaced.Add([&](Vector3Int cell, int) { placedCells.push_back(cell); });
  AimAtGround();
  const VoxelHit hit = AimedHit();
  ASSERT_TRUE(hit.IsHit());
  MouseButton("leftButton");
  EXPECT_EQ(placedEvents, 1);
  EXPECT_EQ(StockOf(Stone), 2);
  EXPECT_EQ(bar->CurrentHand()->AmountItem(), 2) << "the slot shows the new stock";
  ASSERT_EQ(placedCells.size(), 1u);
  const Vector3Int expected = PlacedCell(hit);
  EXPECT_EQ(placedCells[0], expected);
  EXPECT_EQ(world->GetBlockType(expected).Name, "Stone");
}

TEST_F(WorldSceneTest, PlacingTheLastBlockOfAStockAsksForTheRunOutDialogOnce) {
  StartWorld();
  FillSlotZeroWithStone();
  std::vector<int> runOut;
  DataManager::Instance()->RunOutBlockSetBlock.Add([&](int id) { runOut.push_back(id); });
  for (int left = 2; left >= 0; --left) {
    AimAtGround();
    ASSERT_TRUE(AimedHit().IsHit());
    EXPECT_TRUE(runOut.empty()) << "stock was still " << left + 1;
    MouseButton("leftButton");
    ASSERT_EQ(StockOf(Stone), left);
  }
  EXPECT_EQ(runOut, std::vector<int>{Stone});
}

// Down the screen from the horizon to the feet, the ground ahead comes nearer: the mark on it is
// full exactly where a click places a block, and dim and thin where the click falls short.
TEST_F(WorldSceneTest, TheTargetIsMarkedInReachExactlyWhereAClickPlaces) {
  StartWorld();
  FillSlotZeroWithStone();
  DataManager::Instance()->AddBlock(Stone, 50);
  // Plants take no block on top: clear the meadow around the player so the sweep meets ground.
  const Vector3d feet = FloatingOrigin::SceneToWorld(player()->GetTransform().Position());
  for (int x = -12; x <= 12; ++x)
    for (int z = -12; z <= 12; ++z)
      for (int y = -4; y <= 4; ++y) {
        const Vector3d cell{std::floor(feet.x) + x + 0.5, std::floor(feet.y) + y + 0.5, std::floor(feet.z) + z + 0.5};
        if (world->GetBlockType(VoxelWorld::CellOf(cell)).IsCross()) world->VoxelDestroy(cell);
      }
  int inReach = 0, outOfReach = 0;
  for (float y = 600.0f; y <= 1000.0f; y += 25.0f) {
    input.QueueMouseMotion({GroundPoint.x, y}, {0, 0});
    Step();
    const VoxelHit target = AimedHit();
    if (!target.IsHit() || target.Type->IsCross() || target.Type->IsWater) continue;  // plants take no block on top
    const VoxelHighlight mark = world->CurrentVoxelHighlight();
    ASSERT_TRUE(mark.Visible);
    const bool full = mark.EdgeWidth == InputControllerBase::TargetHighlightEdgeWidth;
    EXPECT_EQ(full, mark.HighlightColor == InputControllerBase::TargetHighlightColor) << y;
    const int before = StockOf(Stone);
    MouseButton("leftButton");
    EXPECT_EQ(full, StockOf(Stone) == before - 1) << "pointer at y " << y << ", target " << target.Distance << " away";
    (full ? inReach : outOfReach) += 1;
  }
  EXPECT_GT(inReach, 0);
  EXPECT_GT(outOfReach, 0);
}

TEST_F(WorldSceneTest, ANewWorldsPlayerStartsOnTheSearchedColumn) {
  StartWorld();
  EXPECT_FALSE(world->saveFileIsLoaded) << "a new world's empty database holds no saved world";
  const std::optional<Vector3Int> spawn = SpawnSearch{}.Find(*world);
  ASSERT_TRUE(spawn.has_value());
  // The scene's authored start is over the origin: a spawn there could not tell the two apart.
  ASSERT_FALSE(spawn->x == 0 && spawn->z == 0);
  const Vector3d at = FloatingOrigin::SceneToWorld(player()->GetTransform().Position());
  EXPECT_EQ(int(std::floor(at.x)), spawn->x);
  EXPECT_EQ(int(std::floor(at.z)), spawn->z);
  const double feet = at.y - player()->GetCharacterHeight() * 0.5;
  EXPECT_NEAR(feet, spawn->y + 1.0, 0.1) << "standing on the spawn's ground";
}

// The data manager only asks for the tutorial; the scene's builder is what takes a new player there.
TEST_F(WorldSceneTest, ANewPlayerIsSentThroughTheLoadingSceneToTheTutorial) {
  std::filesystem::remove_all(SaveSystem::PersistentDataPath() / "SavesData");
  int loadingScenes = 0;
  engine.Scenes().Register("Loading", [&](Scene&) { ++loadingScenes; });
  BuildWorldScene(scene());
  Step(2);
  EXPECT_EQ(loadingScenes, 1);
}

// A player past the first level who has not rated the game is asked a few seconds after the
// start, on the world's own rating screen.
TEST_F(WorldSceneTest, AnUnratedPlayerPastTheFirstLevelIsAskedForARating) {
  UserData record;
  record.NameUser = "Tester";
  record.Level = 2;
  ASSERT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
  StartWorld();
  RunFor(DataManager::RatingDelaySeconds);
  EXPECT_NE(dynamic_cast<RatingPanel*>(manager->Top()), nullptr);
}

// The camera, mini-map, cursor and action keys reach the scene's player, and Escape the
// settings, through the links its builder sets on the keyboard controller.
TEST_F(WorldSceneTest, TheModeKeysReachThePlayer) {
  StartWorld();
  PlayerActions& body = *player();
  body.SetCurrentAction(CurrentAction::Hit);
  struct Case {
    const char* Key;
    std::function<bool()> Reached;
  };
  const Case cases[] = {
      {"c", [&] { return body.ModeCamera == ModeCamera::ThirdPerson; }},
      {"q", [&] { return body.GetCurrentAction() == CurrentAction::Build; }},
      {"leftAlt", [&] { return body.IsInteracting; }},
      // The map is a screen, which frees the cursor as every screen over the HUD does.
      {"m", [&] { return body._virtualCameraMiniMap->ActiveSelf() && dynamic_cast<MiniMap*>(manager->Top()); }},
      {"escape", [&] { return dynamic_cast<SettingPanel*>(manager->Top()) != nullptr; }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.Reached()) << c.Key << " before its press";
    Key(c.Key);
    EXPECT_TRUE(c.Reached()) << c.Key;
  }
}

// The map's camera goes with the map screen, however the screen leaves the stack: the back key,
// or going home from a screen opened over it (the shop, then the preview's start).
TEST_F(WorldSceneTest, TheMapCameraIsOffOnceTheMapScreenLeavesTheStack) {
  StartWorld();
  PlayerActions& body = *player();
  for (const bool overTheMap : {false, true}) {
    Key("m");
    ASSERT_TRUE(dynamic_cast<MiniMap*>(manager->Top()));
    if (overTheMap) {
      Key("b");
      ASSERT_FALSE(dynamic_cast<MiniMap*>(manager->Top()));
      manager->GoHome();
    } else {
      manager->GoBack();
    }
    Step();
    EXPECT_FALSE(body._virtualCameraMiniMap->ActiveSelf()) << (overTheMap ? "home from over the map" : "back");
    EXPECT_TRUE(body._virtualCamera->ActiveSelf());
    ASSERT_NE(manager->Top(), nullptr);
    EXPECT_EQ(manager->Top()->ID(), 0);
  }
}

// A name typed into the settings goes into its field: its letters open no screens and Escape
// only ends the edit; after it the keys are the game's again.
TEST_F(WorldSceneTest, KeysTypedIntoTheSettingsNameAreTheFieldsAndNotTheGames) {
  StartWorld();
  Key("escape");
  auto* settings = dynamic_cast<SettingPanel*>(manager->Top());
  ASSERT_NE(settings, nullptr);
  events().SetSelected(settings->_textNameInputField);  // as a click on it does
  settings->_textNameInputField->SetText("");
  player()->SetCurrentAction(CurrentAction::Hit);
  for (const char* letter : {"b", "i", "m", "q"}) {
    // The window reports a typed letter both as a key and as text.
    input.QueueKey(letter, true);
    events().InjectText(letter);
    Step();
    input.QueueKey(letter, false);
    Step();
  }
  input.QueueKey("escape", true);
  events().InjectKey(UIKey::Escape);
  Step();
  input.QueueKey("escape", false);
  Step();
  EXPECT_EQ(manager->Top(), settings);
  EXPECT_EQ(manager->Stack().size(), 2u);
  EXPECT_EQ(DataManager::Instance()->UserData.NameUser, "bimq");
  EXPECT_EQ(player()->GetCurrentAction(), CurrentAction::Hit) << "q did not switch the action";
  EXPECT_FALSE(settings->_textNameInputField->IsFocused());
  Key("b");
  EXPECT_NE(dynamic_cast<BuildingShop*>(manager->Top()), nullptr);
}

// 1, 2 and 5 mark the blocks under the pointer, 3 captures and saves the region, 4 rebuilds the
// capture at the third mark.
TEST_F(WorldSceneTest, TheCaptureToolsKeysMarkCaptureSaveAndRebuild) {
  StartWorld();
  ToolModel* tool = scene().FindObjectOfType<ToolModel>();
  ASSERT_NE(tool, nullptr);
  AimAtGround();
  const Vector3 aimed = FloatingOrigin::WorldToScene(AimedHit().VoxelCenter);
  Key("1");
  EXPECT_EQ(tool->FirstPosition, aimed);
  EXPECT_TRUE(tool->DiamondOne->ActiveSelf());
  Key("2");
  EXPECT_EQ(tool->SecondPosition, aimed);
  // A region of the ground under the aim: two layers of it, three blocks a side.
  tool->SetSecondPosition(aimed + Vector3{3.0f, -2.0f, 3.0f});
  Key("3");
  ASSERT_TRUE(tool->ModelDefinition);
  EXPECT_EQ(tool->ModelDefinition->sizeX, 3);
  ASSERT_FALSE(tool->ModelDefinition->Cells.empty());
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "buildings" / "captured-1.vox"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "buildings" / "captured-1.json"));

  tool->SetThreePosition(aimed + Vector3{0.0f, 20.0f, 0.0f});  // in the air above the aim
  Key("4");
  const ModelTemplate& model = *tool->ModelDefinition;
  const TemplateCell& first = model.Cells.front();
  const Vector3Int local = model.CellPosition(first.voxelIndex);
  const Vector3 cell = aimed + Vector3{float(local.x), 20.0f + float(local.y), float(local.z)};
  EXPECT_EQ(world->GetVoxel(FloatingOrigin::SceneToWorld(cell)).Type,
            world->BlockTypes()[first.Type].ReplacementType) << "the first cell in its real block";
}

TEST_F(WorldSceneTest, TheSpawnColumnGivenIsWhereThePlayerStarts) {
  const Vector2Int column{-6, 5};
  StartWorld(column);
  const Vector3d at = FloatingOrigin::SceneToWorld(player()->GetTransform().Position());
  EXPECT_EQ(int(std::floor(at.x)), column.x);
  EXPECT_EQ(int(std::floor(at.z)), column.y);
}

// The world's navigation mesh covers the ground the player stands on, from the tiles built
// around it as the chunks streamed in.
TEST_F(WorldSceneTest, TheGroundUnderThePlayerIsOnTheNavigationMesh) {
  StartWorld();
  NavigationMesh* navigation = engine.Navigation();
  ASSERT_NE(navigation, nullptr);
  navigation->FinishPendingTiles();
  const Vector3 body = player()->GetTransform().Position();
  const Vector3Int chunk = VoxelWorld::ChunkCoordOf(FloatingOrigin::SceneToWorld(body));
  EXPECT_TRUE(navigation->HasTile({chunk.x, chunk.z}));
  const Vector3 feet = body - Vector3{0, player()->GetCharacterHeight() * 0.5f, 0};
  Vector3 onMesh;
  ASSERT_TRUE(navigation->FindNearestPoint(feet, onMesh, 1.5f));
  EXPECT_NEAR(onMesh.y, feet.y, 0.2f);
}

// An enemy of the world's content standing still on the ground under the resting pointer.
EnemyManager& StillEnemyAt(Scene& scene, Vector3 feet) {
  EnemySpawner* spawner = scene.FindObjectOfType<EnemySpawner>();
  EXPECT_NE(spawner, nullptr);
  spawner->SetEnabled(false);  // no others come meanwhile
  EnemyManager* enemy = spawner->SpawnAt(spawner->Content->Kinds.front(), feet);
  EXPECT_NE(enemy, nullptr);
  enemy->CurrentState = nullptr;
  return *enemy;
}

TEST_F(WorldSceneTest, ASwingThatStrikesAnEnemyDamagesItAndMinesNothing) {
  StartWorld();
  AimAtGround();
  const VoxelHit ground = AimedHit();
  ASSERT_TRUE(ground.IsHit());
  const Vector3 feet = FloatingOrigin::WorldToScene(ground.Point);
  const int groundType = world->GetVoxel(ground.Cell).Type;
  EnemyStats& stats = *StillEnemyAt(scene(), feet).Stats();
  Step();
  int mined = 0;
  player()->EventOnHitBlock.Add([&] { ++mined; });
  MouseButton("rightButton");
  RunFor(1.5);
  EXPECT_EQ(stats.CurrentHealth, stats.MaxHealth - 25);
  EXPECT_EQ(mined, 0) << "the swing went into the enemy, not the ground behind it";
  EXPECT_EQ(world->GetVoxel(ground.Cell).Type, groundType);
}

TEST_F(WorldSceneTest, AnEnemysBlowPushesThePlayerBack) {
  StartWorld();
  const Vector3 body = player()->GetTransform().Position();
  Vector3 forward = player()->GetTransform().Forward();
  forward.y = 0.0f;
  forward = forward.Normalized();
  const Vector3 feet = body + forward * 1.5f - Vector3{0, player()->GetCharacterHeight() * 0.5f, 0};
  EnemyManager& enemy = StillEnemyAt(scene(), feet);
  enemy.CurrentTarget = player()->GetGameObject().GetComponent<CharacterStats>();
  ASSERT_NE(enemy.CurrentTarget, nullptr) << "the player is what enemies look for";
  EnemySpawner* spawner = scene().FindObjectOfType<EnemySpawner>();
  const EnemyAttackAction& attack = *spawner->Content->Kinds.front().Attacks.front();
  enemy.BeginAttack(attack);
  enemy.LandAttack();
  RunFor(0.3);
  const Vector3 moved = player()->GetTransform().Position() - body;
  EXPECT_LT(Vector3::Dot(moved, forward), -0.3f) << "pushed away from the enemy";
}

TEST_F(WorldSceneTest, TheFirstPersonArmsStayAtTheBottomOfTheViewAtAnyPitch) {
  StartWorld();
  Camera& camera = *player()->_camera;
  const Vector2 screen{1920.0f, 1080.0f};
  std::vector<VoxelModelRenderer*> boxes = player()->_modelFirstPerson->GetComponentsInChildren<VoxelModelRenderer>();
  ASSERT_EQ(boxes.size(), 2u);
  for (float pitch : {-80.0f, -45.0f, 0.0f, 45.0f, 80.0f}) {
    player()->MouseLook.SetRotation(pitch, 0.0f);
    RunFor(0.5);  // the body has turned after the camera
    float highest = screen.y;
    for (VoxelModelRenderer* box : boxes) {
      const Vector3Int size = box->Size();
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local = box->Pivot + Vector3{float((corner & 1) * size.x), float((corner >> 1 & 1) * size.y),
                                                   float((corner >> 2 & 1) * size.z)};
        const Vector3 onScreen = camera.WorldToScreenPoint(box->GetTransform().TransformPoint(local), screen);
        ASSERT_GT(onScreen.z, 0.0f) << "pitch " << pitch << ": the arm reaches behind the camera";
        highest = std::fmin(highest, onScreen.y);
      }
    }
    EXPECT_GT(highest, screen.y * 0.6f) << "pitch " << pitch << ": the arms rise into the view";
  }
}

TEST_F(WorldSceneTest, AGhostTappedInBlockModeTakesNothing) {
  StartWorld();
  FillSlotZeroWithStone();
  AimAtGround();
  const VoxelHit ground = AimedHit();
  ASSERT_TRUE(ground.IsHit());
  const int ghost = world->BlockTypes().Find("Stone Trans");
  ASSERT_GE(ghost, 0);
  world->VoxelPlace(VoxelWorld::CenterOf(ground.Cell), ghost, Color32{});
  int placedEvents = 0;
  player()->EventOnPlaceBlock.Add([&] { ++placedEvents; });
  MouseButton("leftButton");
  EXPECT_EQ(placedEvents, 0);
  EXPECT_EQ(StockOf(Stone), 3);
  EXPECT_EQ(world->GetVoxel(ground.Cell).Type, ghost);
}

TEST_F(WorldSceneTest, OneHitPerSwingHoweverFastTheClicks) {
  StartWorld();
  AimAtGround();
  const VoxelHit ground = AimedHit();
  ASSERT_TRUE(ground.IsHit());
  int hits = 0;
  player()->EventOnHitBlock.Add([&] { ++hits; });
  for (int i = 0; i < 6; ++i) MouseButton("rightButton");  // six presses within a fraction of a second
  EXPECT_FALSE(player()->CanHit()) << "the first press started a swing that is still running";
  RunFor(1.5);
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(player()->CanHit()) << "the swing's end lets the next one start";
  MouseButton("rightButton");
  RunFor(1.5);
  EXPECT_EQ(hits, 2);
}

TEST_F(WorldSceneTest, ANewPlayersEmptyHandMinesWhereTheRestingPointerAims) {
  // The pointer got where it is before the world's controls started (as a cursor locked at the
  // centre by the scene before), and stays there.
  input.QueueMouseMotion(GroundPoint, {0, 0});
  Step();
  StartWorld();
  ASSERT_FALSE(bar->CurrentHand()->HasItem()) << "a new player's tool bar is empty";
  const VoxelHit ground = AimedHit();
  ASSERT_TRUE(ground.IsHit());
  EXPECT_TRUE(world->CurrentVoxelHighlight().Visible);
  EXPECT_EQ(world->CurrentVoxelHighlight().Cell, ground.Cell);
  int hits = 0;
  player()->EventOnHitBlock.Add([&] { ++hits; });
  MouseButton("rightButton");
  RunFor(1.5);
  EXPECT_EQ(hits, 1);
}

TEST_F(WorldSceneTest, PlacingIntoTheCamerasCellPushesThePlayerOut) {
  StartWorld();
  FillSlotZeroWithStone();
  AimAtGround();
  MouseButton("leftButton");  // stores the tap's ray and places once
  ASSERT_EQ(StockOf(Stone), 2);
  // Where the stored ray, started at the player, now lands: on the block just placed.
  const Ray stored = player()->RayForHit();
  const float cameraToPlayer =
      (player()->_camera->GetTransform().Position() - player()->GetTransform().Position()).Magnitude();
  VoxelHit hit;
  ASSERT_TRUE(world->RayCast(FloatingOrigin::SceneToWorld(stored.GetPoint(cameraToPlayer)), stored.direction, hit, 5.0f));
  const Vector3d target = hit.VoxelPosition + Vector3d{hit.Normal.x, hit.Normal.y, hit.Normal.z};
  const Vector3 before = player()->GetTransform().Position();
  // A camera standing in that cell: the block goes in and the player moves out along the face.
  player()->DoBuild(FloatingOrigin::WorldToScene(target) + Vector3{0.1f, 0.1f, 0.1f}, Vector3::Forward());
  EXPECT_EQ(StockOf(Stone), 1);
  const Vector3 moved = player()->GetTransform().Position() - before;
  EXPECT_NEAR(moved.x, hit.Normal.x, 1e-4f);
  EXPECT_NEAR(moved.y, hit.Normal.y, 1e-4f);
  EXPECT_NEAR(moved.z, hit.Normal.z, 1e-4f);
}

TEST_F(WorldSceneTest, TheFirstAutoSaveFollowsTheChunkWaitAndTheNextComesTenSecondsLater) {
  const auto saveFile = folder.Path() / "SavesData" / "SaveData.dat";
  // Every save starts with a fresh random IV, so the bytes tell saves apart where the file's
  // time stamp may not (saves in the same clock tick of the file system).
  const auto written = [&] {
    WaitForSaves();
    std::string bytes, error;
    AtomicFile::Read(saveFile, bytes, error);
    return bytes;
  };
  BuildWorldScene(scene());
  world = scene().FindObjectOfType<VoxelWorld>();
  world->SetViewDistance(2);
  // Frame by frame: when the chunk wait let the player go, and when the record was written.
  int enabledAt = -1, savedAt = -1;
  double savedTime = 0.0;
  for (int frame = 0; frame < 3000 && savedAt < 0; ++frame) {
    const auto before = written();
    Step();
    world->Generation().WaitUntilIdle();
    if (enabledAt < 0 && player() && player()->Enabled()) enabledAt = frame;
    if (written() != before) {
      savedAt = frame;
      savedTime = Time::TimeSinceStart();
    }
  }
  ASSERT_GE(enabledAt, 0);
  // The chunk wait lets the player go at once when its chunk is already drawn, before the
  // player's Update in that frame, or else from its sequence, which runs after Update: then
  // the first frame step, and with it the save, comes in the next frame.
  EXPECT_GE(savedAt, enabledAt) << "nothing is saved before the world and the chunk wait are done";
  EXPECT_LE(savedAt, enabledAt + 1) << "the player's first frame step saves";
  const auto first = written();
  RunFor(9.9 - (Time::TimeSinceStart() - savedTime));
  EXPECT_EQ(written(), first);
  RunFor(0.2);
  EXPECT_NE(written(), first) << "and 10 s later again";
}

TEST_F(WorldSceneTest, ARestartRestoresThePlacedAndMinedBlocksAndTheStock) {
  StartWorld();
  FillSlotZeroWithStone();
  AimAtGround();
  const VoxelHit hit = AimedHit();
  ASSERT_TRUE(hit.IsHit());
  const Vector3Int placed = PlacedCell(hit);
  MouseButton("leftButton");
  ASSERT_EQ(world->GetBlockType(placed).Name, "Stone");
  ASSERT_EQ(StockOf(Stone), 2);
  RunFor(10.5);  // an auto-save
  engine.Scenes().UnloadAll();
  Step();
  StartWorld();
  EXPECT_EQ(StockOf(Stone), 2);
  EXPECT_EQ(world->GetBlockType(placed).Name, "Stone");
}


// The HUD's coin counter and a level gained send their analytics events through the tracker.
TEST_F(WorldSceneTest, TheGoldCounterAndALevelGainedSendTheirAnalyticsEvents) {
  Testing::FakeAnalyticsSender sender;
  GameObject& trackerObject = Create("TrackerController");
  trackerObject.SetActive(false);
  trackerObject.AddComponent<Analytics::TrackerController>().Senders = {&sender};
  trackerObject.SetActive(true);
  StartWorld();
  DataManager& data = *DataManager::Instance();
  data._toggleShopCoinGold->Press();  // on the home screen, whose origin is _play_screen
  data.AddExp(100000);
  data.CheckLevel();
  using Params = std::vector<std::pair<std::string, std::string>>;
  const Params shop{{"type_shop", "_coin"},
                    {"action_type", "_action"},
                    {"action_name", "_show_more_offer"},
                    {"from", "_play_screen"},
                    {"product_id", ""}};
  ASSERT_EQ(sender.Events.size(), 2u);
  EXPECT_EQ(sender.Events[0].Name, "shop");
  EXPECT_EQ(sender.Events[0].Parameters, shop);
  EXPECT_EQ(sender.Events[1].Name, "level_status");
  EXPECT_EQ(sender.Events[1].Parameters, (Params{{"action_name", "_level_up"}, {"level", "1"}}));
}

// The shop's build button opens the placement preview on the building picked there, with the
// hint to tap the ground; the first tap on the world hides the hint.
TEST_F(WorldSceneTest, TheShopsBuildButtonOpensThePreviewAndTheFirstTapHidesTheHint) {
  StartWorld();
  auto* shop = scene().FindObjectOfType<BuildingShop>(true);
  auto* preview = scene().FindObjectOfType<BuildingPreview>(true);
  ASSERT_TRUE(shop && preview && shop->_handTouchAnimation);
  Key("b");
  ASSERT_EQ(manager->Top(), shop);
  shop->_purchase->Press();
  Step();
  ASSERT_TRUE(preview->Active());
  EXPECT_EQ(preview->_buildingShop, shop);
  EXPECT_EQ(player()->GetCurrentAction(), CurrentAction::PreviewBuilding);
  EXPECT_TRUE(shop->_handTouchAnimation->ActiveSelf());
  MouseButton("leftButton");
  Step();
  EXPECT_FALSE(shop->_handTouchAnimation->ActiveSelf());
  EXPECT_TRUE(preview->Active());
}

TEST_F(WorldSceneTest, BAndThePlayScreensButtonOpenTheBuildingShopOnEveryCatalogBuilding) {
  Testing::FakeAnalyticsSender sender;
  GameObject& trackerObject = Create("TrackerController");
  trackerObject.SetActive(false);
  trackerObject.AddComponent<Analytics::TrackerController>().Senders = {&sender};
  trackerObject.SetActive(true);
  StartWorld();
  auto* shop = scene().FindObjectOfType<BuildingShop>(true);
  ASSERT_NE(shop, nullptr);
  Key("b");
  ASSERT_EQ(manager->Top(), shop);
  const std::vector<BuildingData>& catalog = GameCatalogs::Shared()->Buildings.BuildingDatas;
  ASSERT_EQ(shop->Items().size(), catalog.size());
  const int level = DataManager::Instance()->UserData.Level;
  for (const ShopBuildingItem* card : shop->Items())
    EXPECT_EQ(card->IsLocked(), level < catalog[std::size_t(card->ID)].LevelUnlock) << card->Name;
  EXPECT_EQ(shop->GetCurrentBuilding(), 0);
  EXPECT_EQ(shop->GetModelDefinition(), catalog[0].ModelDefinition.get());
  shop->_goBack->Press();
  Step();
  ASSERT_EQ(manager->Top(), manager->_prefabUIStack[0]);
  sender.Events.clear();
  GameObject* open = scene().Find("BuildingShopButton");
  ASSERT_NE(open, nullptr);
  open->GetComponent<Button>()->Press();
  Step();
  EXPECT_EQ(manager->Top(), shop);
  ASSERT_FALSE(sender.Events.empty());
  EXPECT_EQ(sender.Events[0].Name, "force_popup");
  using Params = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(sender.Events[0].Parameters,
            (Params{{"pop_up_name", "Open building shop"}, {"action_name", "_open"}, {"button_name", "_buttonBuildingShop"}}));
}

// The road of one building in the real scene: started at 90 degrees where the preview would
// start it, filled tap by tap at the marker while the builder lays out the neighbours, paid
// once with the level rising, and read back from disk as it was left, half-way and finished.
class WorldSceneBuildingTest : public WorldSceneTest {
 protected:
  static constexpr int Well = 0;
  void SetUp() override {
    WorldSceneTest::SetUp();
    UserData record;
    record.NameUser = "Tester";
    record.Level = 1;
    record.Exp = 80;  // the Well's 30 take the first level's 100
    EXPECT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
  }
  void StartBuildingWorld() {
    StartWorld();
    sites = scene().FindObjectOfType<BuildingSites>();
    builder = scene().FindObjectOfType<AutoBuilding>();
    ASSERT_TRUE(sites && builder);
    dialogs.clear();
    sites->CompleteBuildingDialog = [this](int catalogId) { dialogs.push_back(catalogId); };
  }
  DataManager& Data() { return *DataManager::Instance(); }
  const ModelTemplate& Model() { return *Data().GetModelDefinition(Well); }
  UserData::AutoBuildingSaving& Building() { return Data().UserData.ListAutoBuildingSavings.at(0); }
  Vector3Int CellOf(int cell) {
    return VoxelWorld::CellOf(FloatingOrigin::SceneToWorld(BuildingFrame(Model(), Building()).CellPosition(cell)));
  }
  std::vector<int> CellTypes() {
    std::vector<int> types;
    for (int cell = 0; cell < int(Model().Cells.size()); ++cell) types.push_back(world->GetVoxel(CellOf(cell)).Type);
    return types;
  }
  void WaitForBuilder() {
    for (int i = 0; i < 20000 && builder->IsProcessing(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_FALSE(builder->IsProcessing()) << "the builder never answered";
  }
  // A click with the pointer at a scene point.
  void TapAt(Vector3 point) {
    Step();
    const Vector3 screen = player()->_camera->WorldToScreenPoint(point, input.ScreenSize());
    input.QueueMouseMotion({screen.x, screen.y}, {0, 0});
    Step();
    MouseButton("leftButton");
  }
  // Taps the marker once; checks the marker moved onto the first waiting cell and the builder
  // laid out more cells within a few frames when two or fewer were left.
  void TapMarker(int fill) {
    const Vector3 marked = sites->MarkerPosition();
    const int before = int(Building().BitWaiting.size() + Building().BitIndexRemaining.size());
    TapAt(marked);
    ASSERT_EQ(int(Building().BitWaiting.size() + Building().BitIndexRemaining.size()), before - 1) << "fill " << fill;
    EXPECT_NE(world->GetBlockType(VoxelWorld::CellOf(FloatingOrigin::SceneToWorld(marked))).ForAutoBuilding, true) << "fill " << fill;
    const bool asked = Building().BitWaiting.size() <= 2 && !Building().BitIndexRemaining.empty();
    const std::size_t waiting = Building().BitWaiting.size();
    for (int frame = 0; asked && frame < 5 && Building().BitWaiting.size() == waiting; ++frame) Step();
    WaitForBuilder();
    if (asked) {
      EXPECT_GT(Building().BitWaiting.size(), waiting) << "fill " << fill << ": no neighbours came";
    }
    if (Building().BitWaiting.empty()) return;
    const int first = Building().BitWaiting.front();
    for (const int cell : Building().BitWaiting) EXPECT_TRUE(world->GetBlockType(CellOf(cell)).ForAutoBuilding) << cell;
    if (sites->MarkerShown()) {
      EXPECT_EQ(sites->MarkerPosition(), BuildingFrame::CellCentre(BuildingFrame(Model(), Building()).CellPosition(first)));
    }
  }
  // A waiting ghost the pointer can reach from where the player stands (nothing in front of it),
  // the one nearest the middle of the screen, away from the HUD.
  std::optional<Vector3> TappableGhost() {
    std::optional<Vector3> best;
    float bestDistance = 1e9f;
    const Vector2 middle = input.ScreenSize() * 0.5f;
    for (const int cell : Building().BitWaiting) {
      const Vector3 centre = BuildingFrame::CellCentre(BuildingFrame(Model(), Building()).CellPosition(cell));
      const Vector3 eye = player()->_camera->GetTransform().Position();
      VoxelHit hit;
      if (!world->RayCast(FloatingOrigin::SceneToWorld(eye), (centre - eye).Normalized(), hit, 100.0f) || hit.Cell != CellOf(cell))
        continue;
      const Vector3 screen = player()->_camera->WorldToScreenPoint(centre, input.ScreenSize());
      const float distance = (Vector2{screen.x, screen.y} - middle).Magnitude();
      if (screen.z > 0.0f && distance < bestDistance) best = centre, bestDistance = distance;
    }
    return best;
  }
  // Taps waiting ghosts until the building is finished; the marker is tapped while it shows.
  void FillToTheEnd() {
    const auto left = [this] { return Building().BitWaiting.size() + Building().BitIndexRemaining.size(); };
    for (int fill = 0; fill < int(Model().Cells.size()) && left() > 0; ++fill) {
        if (sites->MarkerShown()) {
        TapMarker(fill);
        continue;
      }
      const std::optional<Vector3> ghost = TappableGhost();
      ASSERT_TRUE(ghost) << "no waiting ghost in sight";
      TapAt(*ghost);
      Step(2);
      WaitForBuilder();
    }
  }
  void StartTheWellThroughTheShop();
  // The ends of a timed completion and of a removal wait for any world save still being
  // written, which takes its own time on the save worker.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  void SaveAndRestart() {
    RunFor(10.5);  // an auto-save
    WaitForSaves();
    engine.Scenes().UnloadAll();
    Step();
    StartBuildingWorld();
  }

  BuildingSites* sites = nullptr;
  AutoBuilding* builder = nullptr;
  std::vector<int> dialogs;
};

TEST_F(WorldSceneBuildingTest, ABuildingIsFilledByTapsPaysOnceRaisesTheLevelAndReadsBackAsLeft) {
  StartBuildingWorld();
  const Vector3 at = player()->GetTransform().Position();
  const Vector3 origin{std::floor(at.x) + 3.0f, std::floor(at.y - 0.85f), std::floor(at.z) + 3.0f};
  ASSERT_TRUE(sites->StartBuildingModel(origin, 90, Well));
  EXPECT_EQ(player()->GetCurrentAction(), CurrentAction::Build);
  EXPECT_EQ(player()->CurrentBuilding, 0);
  EXPECT_TRUE(sites->MarkerShown());
  const int cells = int(Model().Cells.size());
  ASSERT_GT(cells, 8);
  RunFor(0.5);  // the player is put beside the site
  const Vector3 standing = player()->GetTransform().Position();

  for (int fill = 0; fill < cells / 2 && sites->MarkerShown(); ++fill) TapMarker(fill);
  ASSERT_TRUE(dialogs.empty());
  const UserData::AutoBuildingSaving halfWay = Building();
  const std::vector<int> halfWayCells = CellTypes();
  SaveAndRestart();
  ASSERT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_EQ(Building(), halfWay);
  EXPECT_EQ(CellTypes(), halfWayCells);

  // Back beside the site, flying a few blocks up, to look down onto the ghosts left.
  player()->ToggleFly();
  player()->MoveTo(standing + Vector3{0.0f, 4.0f, 0.0f});
  RunFor(0.5);
  player()->MouseLook.LookTarget(origin, player()->GetTransform());
  Step(2);
  // A new run starts placing blocks; from mining, Q switches to building.
  player()->SetCurrentAction(CurrentAction::Hit);
  Key("q");
  ASSERT_EQ(player()->GetCurrentAction(), CurrentAction::Build);
  FillToTheEnd();
  EXPECT_EQ(dialogs, std::vector<int>{Well});
  const BuildingData& well = GameCatalogs::Shared()->Buildings.BuildingDatas[Well];
  EXPECT_EQ(Data().UserData.Gold, float(well.GoldReward));
  EXPECT_EQ(Data().UserData.Gem, float(well.GemReward));
  EXPECT_EQ(Data().UserData.Level, 2);
  EXPECT_EQ(Data().UserData.Exp, 80 + well.ExpReward - 100);
  const std::vector<int> finished = CellTypes();
  for (int cell = 0; cell < cells; ++cell) EXPECT_FALSE(world->BlockTypes().At(finished[std::size_t(cell)]).ForAutoBuilding) << cell;

  SaveAndRestart();
  EXPECT_TRUE(Building().BitWaiting.empty());
  EXPECT_TRUE(Building().BitIndexRemaining.empty());
  EXPECT_EQ(CellTypes(), finished);
  RunFor(3.0);
  EXPECT_EQ(Data().UserData.Gold, float(well.GoldReward)) << "nothing is paid again";
  EXPECT_TRUE(dialogs.empty()) << "a building finished by hand has no timed completion to resume";
}


// The road of one building through the real screens: B opens the shop on the Well, its build
// button the preview; a click re-anchors the copy, a quarter turn, Start; every cell filled by
// clicks; the real completion dialog opens over the play screen with the rewards paid once.
// B opens the shop on the Well, its build button the preview; a click re-anchors the copy, a
// quarter turn, Start.
void WorldSceneBuildingTest::StartTheWellThroughTheShop() {
  StartWorld();
  sites = scene().FindObjectOfType<BuildingSites>();
  builder = scene().FindObjectOfType<AutoBuilding>();
  auto* shop = scene().FindObjectOfType<BuildingShop>(true);
  auto* preview = scene().FindObjectOfType<BuildingPreview>(true);
  auto* bar = scene().FindObjectOfType<PreviewModelUI>(true);
  ASSERT_TRUE(sites && builder && shop && preview && bar);

  Key("b");
  ASSERT_EQ(manager->Top(), shop);
  ASSERT_EQ(shop->GetCurrentBuilding(), Well);
  shop->_purchase->Press();
  Step();
  ASSERT_TRUE(preview->Active());
  MouseButton("leftButton");
  Step();
  bar->_rotateBuildingPreview->Press();
  Step();
  EXPECT_EQ(preview->RotationDegrees(), 90);
  bar->_startBuildingPreview->Press();
  Step();
  ASSERT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_FALSE(preview->Active());
  EXPECT_EQ(Building().Rotation, 90);
  EXPECT_EQ(Building().Id, Well);
  EXPECT_EQ(player()->GetCurrentAction(), CurrentAction::Build);
  RunFor(0.5);  // the player is put beside the site, facing it
}

TEST_F(WorldSceneBuildingTest, TheRoadOfOneBuildingThroughTheRealScreens) {
  ASSERT_NO_FATAL_FAILURE(StartTheWellThroughTheShop());
  auto* complete = scene().FindObjectOfType<CompleteBuilding>(true);
  ASSERT_TRUE(complete);

  FillToTheEnd();
  EXPECT_TRUE(Building().BitWaiting.empty());
  EXPECT_TRUE(Building().BitIndexRemaining.empty());
  EXPECT_EQ(manager->Top(), complete);
  const BuildingData& well = GameCatalogs::Shared()->Buildings.BuildingDatas[Well];
  EXPECT_EQ(Data().UserData.Gold, float(well.GoldReward));
  EXPECT_EQ(Data().UserData.Gem, float(well.GemReward));
  EXPECT_EQ(Data().UserData.Level, 2);
  const std::vector<int> finished = CellTypes();

  SaveAndRestart();
  ASSERT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_EQ(Building().Rotation, 90);
  EXPECT_EQ(CellTypes(), finished);
  EXPECT_EQ(Data().UserData.Gold, float(well.GoldReward));
}

// The progress bar's two ways out of a building under construction, through their dialogs: the
// finish pays for the cells left and the timed completion lays them; the removal takes the
// building down and gives its copy back.
TEST_F(WorldSceneBuildingTest, TheProgressBarFinishesForCoinsOrRemovesThroughTheirDialogs) {
  ASSERT_NO_FATAL_FAILURE(StartTheWellThroughTheShop());
  auto* progress = scene().FindObjectOfType<BuildingProgressBar>(true);
  auto* finish = scene().FindObjectOfType<FinishBuilding>(true);
  auto* remove = scene().FindObjectOfType<RemoveBuilding>(true);
  auto* complete = scene().FindObjectOfType<CompleteBuilding>(true);
  ASSERT_TRUE(progress && finish && remove && complete);
  for (int fill = 0; fill < 2; ++fill) TapMarker(fill);
  const int left = int(Building().BitWaiting.size() + Building().BitIndexRemaining.size());
  const int price = left * BuildingPreview::FinishGoldPerCell;
  Data().AddCoin(float(price + 7), TypeCoin::Gold);

  progress->_finishBuildingButton->Press();
  Step();
  ASSERT_EQ(manager->Top(), finish);
  finish->_yes->Press();
  Step();
  EXPECT_EQ(Data().UserData.Gold, 7.0f) << "the cells left are paid for at once";
  RunFor(float(left) * TimedBuilding::CompletionSecondsPerCell + 1.0f);
  StepUntil([this] { return Building().HasCompleteAutoBuilding; });
  EXPECT_EQ(manager->Top(), complete);
  EXPECT_TRUE(Building().HasCompleteAutoBuilding);
  const BuildingData& well = GameCatalogs::Shared()->Buildings.BuildingDatas[Well];
  EXPECT_EQ(Data().UserData.Gold, 7.0f + float(well.GoldReward));
  for (const int type : CellTypes()) EXPECT_FALSE(world->BlockTypes().At(type).ForAutoBuilding);
  complete->_exit->Press();
  Step();

  // A second Well beside the first, taken down again through the removal dialog.
  const UserData::AutoBuildingSaving first = Building();
  const std::vector<int> firstCells = CellTypes();
  const Vector3 at = player()->GetTransform().Position();
  const Vector3 origin{std::floor(at.x) + 12.0f, std::floor(at.y - 0.85f), std::floor(at.z) + 12.0f};
  Data().AddCoin(5000.0f, TypeCoin::Gold);
  ASSERT_TRUE(sites->StartBuildingModel(origin, 0, Well));
  ASSERT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 2u);
  Step();
  progress->_removeBuildingButton->Press();
  Step();
  ASSERT_EQ(manager->Top(), remove);
  remove->_yesButton->Press();
  RunFor(float(Model().Cells.size()) * TimedBuilding::RemovalSecondsPerCell + 1.0f);
  StepUntil([this] { return Data().UserData.ListAutoBuildingSavings.size() == 1; });
  ASSERT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_EQ(Building(), first) << "the first building is left as it was";
  EXPECT_EQ(CellTypes(), firstCells);
  WaitForSaves();
}

// The placement preview in the real scene, on the Well picked by its catalog id as the shop
// would pick it.
class WorldScenePreviewTest : public WorldSceneBuildingTest {
 protected:
  void StartPreview() {
    StartBuildingWorld();
    preview = scene().FindObjectOfType<BuildingPreview>();
    previewBar = scene().FindObjectOfType<PreviewModelUI>(true);
    ASSERT_TRUE(preview && previewBar);
    pick.emplace(GameCatalogs::Shared()->Buildings, Well);
    preview->_buildingShop = &*pick;
    player()->ChangeModeCameraPreviewBuilding();
    ASSERT_TRUE(preview->Active());
    Step();
  }
  // Aims the preview at a voxel centre (world coordinates) the way a tap's target does.
  void AnchorAt(Vector3d centre) {
    VoxelHit& target = player()->Input()->TargetVoxelHitInfo;
    target.VoxelIndex = 0;
    target.VoxelCenter = centre;
    target.Type = nullptr;
    preview->ModelBuildPreviewUpdate(true);
  }
  // The anchor that puts the origin of an unturned Well at `origin` (scene coordinates).
  Vector3d AnchorFor(Vector3 origin) {
    return FloatingOrigin::SceneToWorld(origin) +
           Vector3d{Model().sizeX / 2 + 0.5, 0.5 - Model().offsetY, Model().sizeZ / 2 + 0.5};
  }
  Vector3 PreviewOrigin() {
    return FloatingOrigin::WorldToScene(BuildingPreview::PlacementOrigin(preview->Anchor(), Model(), preview->RotationDegrees()));
  }
  // The highlighted copy covers exactly the cells a start would lay.
  void ExpectCopyCoversThePlacedCells() {
    GameObject* copy = preview->PreviewObject();
    ASSERT_TRUE(copy && copy->ActiveSelf());
    const Transform& t = copy->GetTransform();
    const BuildingFrame frame(Model(), PreviewOrigin(), preview->RotationDegrees());
    const Vector3 half{0.5f, 0.5f, 0.5f};
    for (int cell = 0; cell < int(Model().Cells.size()); ++cell) {
      const Vector3Int local = Model().CellPosition(Model().Cells[std::size_t(cell)].voxelIndex);
      const Vector3 drawn = t.Position() + t.Rotation() * (Vector3{float(local.x), float(local.y), float(local.z)} + half);
      const Vector3 laid = frame.CellPosition(cell) + half;
      ASSERT_LT((drawn - laid).Magnitude(), 1e-3f) << "cell " << cell << " at " << preview->RotationDegrees();
    }
  }
  void ExpectPreviewLeft() {
    EXPECT_FALSE(preview->Active());
    EXPECT_EQ(player()->GetCurrentAction(), CurrentAction::Build);
    EXPECT_TRUE(player()->_virtualCamera->ActiveSelf());
    EXPECT_FALSE(player()->_virtualCameraForBuilding->ActiveSelf());
    EXPECT_EQ(player()->_camera->GetTransform().Parent(), &player()->_virtualCamera->GetTransform());
    EXPECT_FALSE(preview->PreviewObject()->ActiveSelf());
    EXPECT_FALSE(preview->WarningShown());
    ASSERT_NE(manager->Top(), nullptr);
    EXPECT_EQ(manager->Top()->ID(), 0);
  }
  int FinishPrice() { return int(Model().Cells.size()) * BuildingPreview::FinishGoldPerCell; }

  std::optional<CatalogBuildingPick> pick;  // the catalogs load in SetUp
  BuildingPreview* preview = nullptr;
  PreviewModelUI* previewBar = nullptr;
};

TEST_F(WorldScenePreviewTest, TheBarFollowsTapsTurnsInQuarterTurnsAndCancelGivesTheViewBack) {
  StartPreview();
  EXPECT_EQ(player()->GetCurrentAction(), CurrentAction::PreviewBuilding);
  EXPECT_TRUE(player()->_virtualCameraForBuilding->ActiveSelf());
  EXPECT_FALSE(player()->_virtualCamera->ActiveSelf());
  EXPECT_EQ(manager->Top(), previewBar);
  EXPECT_EQ(previewBar->_finishBuildingTextAmount->Text, "Finish Building\n" + std::to_string(FinishPrice()));
  ExpectCopyCoversThePlacedCells();

  // A tap on the ground re-anchors the copy in the frame of the tap.
  const Vector3d before = preview->Anchor();
  input.QueueMouseMotion({1100.0f, 640.0f}, {0, 0});
  Step();
  input.QueueMouseButton("leftButton", true);
  Step();
  const VoxelHit target = player()->Input()->TargetVoxelHitInfo;
  ASSERT_TRUE(target.IsHit());
  const bool plant = target.Type && target.Type->IsVegetation;
  EXPECT_EQ(preview->Anchor(), (target.VoxelCenter - Vector3d{0.0, plant ? 1.0 : 0.0, 0.0}));
  EXPECT_NE(preview->Anchor(), before);
  ExpectCopyCoversThePlacedCells();
  input.QueueMouseButton("leftButton", false);
  Step();

  const Vector3d anchor = preview->Anchor();
  for (const int expected : {90, 180, 270, 0}) {
    previewBar->_rotateBuildingPreview->Press();
    EXPECT_EQ(preview->RotationDegrees(), expected);
    ExpectCopyCoversThePlacedCells();
  }
  EXPECT_EQ(preview->Anchor(), anchor);

  previewBar->_cancelBuildingPreview->Press();
  ExpectPreviewLeft();
  EXPECT_TRUE(Data().UserData.ListAutoBuildingSavings.empty());
}

// Touching a placed building's box counts as overlapping: the plate shows, start and pay to
// finish refuse (the finishing gold comes back), and a spot one block off is free again.
TEST_F(WorldScenePreviewTest, ThePlateShowsWhileTheBoxTouchesAPlacedBuildingAndStartRefuses) {
  StartPreview();
  const Vector3 at = player()->GetTransform().Position();
  const Vector3 placed{std::floor(at.x) + 3.0f, std::floor(at.y - 0.85f), std::floor(at.z) + 3.0f};
  preview->ModelPreviewCancel();
  ASSERT_TRUE(sites->StartBuildingModel(placed, 0, Well));
  player()->ChangeModeCameraPreviewBuilding();
  ASSERT_TRUE(preview->Active());
  const float sx = float(Model().sizeX);
  struct Spot {
    Vector3 origin;
    bool overlaps;
  } spots[] = {
      {placed + Vector3{sx, 0, 0}, true},         {placed + Vector3{sx + 1.0f, 0, 0}, false},
      {placed + Vector3{1, 0, 1}, true},          {placed - Vector3{sx, 0, 0}, true},
      {placed + Vector3{0, 0, -sx - 1.0f}, false},
  };
  for (const Spot& spot : spots) {
    AnchorAt(AnchorFor(spot.origin));
    ASSERT_EQ(PreviewOrigin(), spot.origin);
    EXPECT_EQ(preview->WarningShown(), spot.overlaps) << spot.origin.x - placed.x << ", " << spot.origin.z - placed.z;
  }
  AnchorAt(AnchorFor(placed + Vector3{sx, 0, 0}));
  Data().UserData.Gold = float(FinishPrice() + 1000);
  preview->Start();
  previewBar->_finishBuildingButton->Press();
  EXPECT_TRUE(preview->Active());
  EXPECT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_EQ(Data().UserData.Gold, float(FinishPrice() + 1000));
}

TEST_F(WorldScenePreviewTest, StartPlacesTheBuildingWhereThePreviewStandsWithItsFirstGhosts) {
  StartPreview();
  previewBar->_rotateBuildingPreview->Press();
  const Vector3 origin = PreviewOrigin();
  previewBar->_startBuildingPreview->Press();
  ExpectPreviewLeft();
  ASSERT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_EQ(Vector3(Building().x, Building().y, Building().z), origin);
  EXPECT_EQ(Building().Rotation, 90);
  EXPECT_EQ(Building().Id, Well);
  ASSERT_EQ(Building().BitWaiting.size(), 2u);
  for (const int cell : Building().BitWaiting) EXPECT_TRUE(world->GetBlockType(CellOf(cell)).ForAutoBuilding) << cell;
  EXPECT_TRUE(sites->MarkerShown());
}

TEST_F(WorldScenePreviewTest, PayToFinishTakesTheGoldFirstOrOpensTheShortageFromThePlayScreen) {
  StartPreview();
  std::vector<std::pair<TypeCoin, FROM>> shortages;
  Data().NotEnoughCoinSetCoinNeed.Add([&](TypeCoin type, FROM from) { shortages.emplace_back(type, from); });
  Data().UserData.Gold = float(FinishPrice() - 1);
  previewBar->_finishBuildingButton->Press();
  ASSERT_EQ(shortages.size(), 1u);
  EXPECT_EQ(shortages[0], std::make_pair(TypeCoin::Gold, FROM::_play_screen));
  EXPECT_EQ(Data().UserData.Gold, float(FinishPrice() - 1));
  EXPECT_TRUE(Data().UserData.ListAutoBuildingSavings.empty());
  EXPECT_TRUE(preview->Active());
  // The shortage dialog opened over the preview's bar; the player closes it.
  ASSERT_NE(manager->Top(), nullptr);
  EXPECT_NE(manager->Top()->GetGameObject().GetComponent<NotEnoughCoin>(), nullptr);
  manager->GoBack();

  // With the gold the building is placed and its timed completion begins. The copy's own price
  // comes after the finishing gold: with only that much left, it is not charged.
  Data().UserData.Gold = float(FinishPrice());
  previewBar->_finishBuildingButton->Press();
  ExpectPreviewLeft();
  ASSERT_EQ(Data().UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_EQ(Data().UserData.Gold, 0.0f);
  EXPECT_TRUE(player()->_timedBuilding->CompletionRuns(0));
  EXPECT_EQ(shortages.size(), 1u);
}

// Counts the frames in which the world is tapped, as the player reads them in its Update.
class TapCounter : public Component {
 public:
  const InputControllerBase* Input = nullptr;
  int Taps = 0;
  void Update() override { Taps += Input && Input->DoTap(); }
};

// The world scene played by touch: SDL finger events (with their ids and pressures) go through
// the window's input source into the input layer, and to the interface as the window's pointer
// adapter hands them on.
class WorldSceneTouchTest : public WorldSceneTest {
 protected:
  static constexpr Vector2 Screen{1920.0f, 1080.0f};
  static constexpr Vector2 OnJoystick{200.0f, 800.0f};  // pixels, origin top left
  static constexpr Vector2 OnTheRight{1400.0f, 500.0f};
  // The ground two to four blocks ahead, clear of the tool bar and the joystick's corner, where
  // a placed block neither touches the player nor is out of reach.
  Vector2 GroundAhead() {
    for (float y = 920.0f; y > 560.0f; y -= 8.0f) {
      if (events().Raycast({760.0f, Screen.y - y})) continue;
      const Ray ray = player()->_camera->ScreenPointToRay({760.0f, y}, Screen);
      VoxelHit hit;
      world->RayCast(FloatingOrigin::SceneToWorld(ray.origin), ray.direction, hit, 5.0f);
      if (hit.IsHit() && hit.Distance > 2.0f && hit.Distance < 4.5f) return {760.0f, y};
    }
    ADD_FAILURE() << "no level ground ahead";
    return {760.0f, 800.0f};
  }

  void Finger(Uint32 type, SDL_FingerID id, Vector2 at, float pressure = 0.6f) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / Screen.x;
    e.tfinger.y = at.y / Screen.y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : pressure;
    source.Handle(e);
    const Vector2 point{at.x, Screen.y - at.y};
    if (type == SDL_FINGERDOWN) events().InjectPointerDown(std::int64_t(id), point);
    if (type == SDL_FINGERMOTION) events().InjectPointerMove(std::int64_t(id), point);
    if (type == SDL_FINGERUP) events().InjectPointerUp(std::int64_t(id), point);
  }
  void SdlKey(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    source.Handle(e);
    Step();
    e.type = SDL_KEYUP;
    source.Handle(e);
    Step();
  }
  void Tap(SDL_FingerID id, Vector2 at) {
    Finger(SDL_FINGERDOWN, id, at);
    Step(2);
    Finger(SDL_FINGERUP, id, at);
    Step();
  }
  DualTouchController& Touch() { return *scene().FindObjectOfType<DualTouchController>(true); }
  TouchJoystick& Joystick() { return *scene().FindObjectOfType<TouchJoystick>(true); }
  // The middle of a button in pixels, origin top left.
  static Vector2 PixelsOf(const Button& button) {
    const Vector2 c = button.GetGameObject().GetComponent<RectTransform>()->WorldBounds().Center();
    return {c.x, Screen.y - c.y};
  }
  Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
  void StartTouchWorld() {
    input.SetTouchControls(true);
    StartWorld();
    ASSERT_EQ(world->input(), &Touch());
  }

  SdlInputSource source{input, false, Screen};
};

TEST_F(WorldSceneTouchTest, AFingerOnTheScreenSwitchesToTheTouchControlsAndAKeyBack) {
  StartWorld();
  ASSERT_FALSE(input.TouchControls());
  auto* keyboard = dynamic_cast<KeyboardMouseController*>(world->input());
  ASSERT_NE(keyboard, nullptr);
  GameObject* controls = &manager->_prefabUIStack[0]->GetTransform().Find("TouchControls")->GetGameObject();
  EXPECT_FALSE(controls->ActiveSelf());
  const Label* shopLabel = scene().Find("BuildingShopButton")->GetTransform().Find("Text")->GetGameObject().GetComponent<Label>();
  EXPECT_EQ(shopLabel->Text, "Build (B)");
  Tap(11, OnTheRight);
  EXPECT_TRUE(world->isMobilePlatform);
  EXPECT_EQ(world->input(), &Touch());
  EXPECT_EQ(player()->Input(), &Touch()) << "the player reads the controller now in use";
  EXPECT_TRUE(controls->ActiveSelf());
  EXPECT_FALSE(input.CursorLocked()) << "no cursor is held while fingers play";
  EXPECT_EQ(shopLabel->Text, "Build") << "no key is named in touch mode";
  SdlKey(SDL_SCANCODE_W);
  EXPECT_FALSE(world->isMobilePlatform);
  EXPECT_EQ(world->input(), keyboard);
  EXPECT_EQ(player()->Input(), keyboard);
  EXPECT_FALSE(controls->ActiveSelf());
  EXPECT_EQ(shopLabel->Text, "Build (B)");
}

TEST_F(WorldSceneTouchTest, TheJoystickWalksAtWalkingSpeedAndRestsWhenItsFingerLifts) {
  StartTouchWorld();
  const Vector3 forward = Flat(player()->_camera->GetTransform().Forward()).Normalized();
  Finger(SDL_FINGERDOWN, 3, OnJoystick);
  Step();
  Finger(SDL_FINGERMOTION, 3, OnJoystick + Vector2{0.0f, -400.0f});  // pushed well past the knob's reach, away
  Step();
  EXPECT_NEAR(Joystick().MovementAmount().y, 1.0f, 1e-4f);
  RunFor(0.6);  // up to speed
  EXPECT_NEAR(Touch().MoveInputAxis.y, 1.0f, 1e-4f);
  const Vector3 start = player()->GetTransform().Position();
  RunFor(1.0);
  const Vector3 walked = Flat(player()->GetTransform().Position() - start);
  EXPECT_NEAR(walked.Magnitude(), player()->_maxWalkSpeed, 0.5f) << "one second at walking speed";
  EXPECT_GT(Vector3::Dot(walked.Normalized(), forward), 0.9f) << "pushed away is forward";
  Finger(SDL_FINGERUP, 3, OnJoystick + Vector2{0.0f, -400.0f});
  Step();
  EXPECT_EQ(Joystick().MovementAmount(), Vector2{});
  EXPECT_EQ(Touch().MoveInputAxis, Vector2{});
  for (int i = 0; i < 30; ++i) {
    Step();
    ASSERT_EQ(Touch().MoveInputAxis, Vector2{}) << "the joystick stays at rest, frame " << i;
  }
}

TEST_F(WorldSceneTouchTest, ASecondFingerLooksWhileTheFirstWalksAndTheyNeverSwapRoles) {
  StartTouchWorld();
  Finger(SDL_FINGERDOWN, 21, OnJoystick, 0.4f);
  Step();
  Finger(SDL_FINGERMOTION, 21, OnJoystick + Vector2{75.0f, 0.0f}, 0.4f);
  Finger(SDL_FINGERDOWN, 22, OnTheRight, 0.8f);
  Step();
  const Vector2 walking = Joystick().MovementAmount();
  EXPECT_NEAR(walking.x, 0.5f, 1e-4f) << "half the knob's reach to the right";
  const float yaw = player()->MouseLook.YRotation();
  for (int i = 1; i <= 10; ++i) {
    Finger(SDL_FINGERMOTION, 22, OnTheRight + Vector2{20.0f * float(i), 0.0f}, 0.8f);
    Step();
    EXPECT_EQ(Joystick().MovementAmount(), walking) << "the looking finger never moves the joystick";
  }
  const float turned = player()->MouseLook.YRotation() - yaw;
  EXPECT_GT(turned, 1.0f) << "dragging to the right turns right";
  // Now the joystick's finger moves and the looking one rests: the view holds still.
  for (int i = 1; i <= 10; ++i) {
    Finger(SDL_FINGERMOTION, 21, OnJoystick + Vector2{75.0f, -10.0f * float(i)}, 0.4f);
    Step();
  }
  RunFor(0.2);
  EXPECT_NEAR(player()->MouseLook.YRotation() - yaw, turned, 0.5f) << "the walking finger never looks";
  EXPECT_LT(Joystick().MovementAmount().y, 0.0f + 0.7f);
  EXPECT_GT(Joystick().MovementAmount().y, 0.4f) << "pushed away as it moved up";
  // The first finger lifts: the second still looks, and is not given the joystick.
  Finger(SDL_FINGERUP, 21, OnJoystick, 0.4f);
  Step();
  EXPECT_EQ(Joystick().MovementAmount(), Vector2{});
  const float before = player()->MouseLook.YRotation();
  Finger(SDL_FINGERMOTION, 22, OnTheRight + Vector2{400.0f, 0.0f}, 0.8f);
  Step(3);
  EXPECT_GT(player()->MouseLook.YRotation() - before, 1.0f);
  EXPECT_EQ(Joystick().MovementAmount(), Vector2{});
}

TEST_F(WorldSceneTouchTest, AShortTouchPlacesABlockAndAFingerLiftedOnAButtonTapsNothing) {
  StartTouchWorld();
  bar->_inventoryButton->Press();
  Step();
  ASSERT_EQ(manager->Top(), inventory);
  inventory->Entries()[Stone]->GetButton()->Press();
  bar->PlaceHolder[0]->ItemUIHand->GetButton()->Press();
  inventory->_closeInventory->Press();
  Step(3);
  ASSERT_TRUE(bar->CurrentHand()->HasItem());
  const Vector2 OnGround = GroundAhead();
  int placed = 0;
  player()->EventOnPlaceBlock.Add([&] { ++placed; });
  const int stock = StockOf(Stone);
  TapCounter& taps = Create("Taps").AddComponent<TapCounter>();
  taps.Input = &Touch();
  Tap(31, OnGround);
  EXPECT_EQ(taps.Taps, 1);
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(StockOf(Stone), stock - 1);
  // Held too long for a tap: nothing.
  Finger(SDL_FINGERDOWN, 32, OnGround);
  RunFor(0.3);
  Finger(SDL_FINGERUP, 32, OnGround);
  Step(2);
  EXPECT_EQ(taps.Taps, 1);
  EXPECT_EQ(placed, 1);
  // On the jump button: the player jumps, the world under it is not tapped.
  const Vector2 jump = PixelsOf(*Touch()._buttonJump);
  Finger(SDL_FINGERDOWN, 33, jump);
  Step();
  Finger(SDL_FINGERUP, 33, jump);
  Step();
  EXPECT_TRUE(Touch().Jump || !player()->OnGround()) << "the jump was asked for";
  RunFor(1.0);
  EXPECT_EQ(taps.Taps, 1);
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(StockOf(Stone), stock - 1);
}

TEST_F(WorldSceneTouchTest, AfterTheMineButtonAFingerHeldOnTheGroundMinesOnAndATapMinesOnce) {
  StartTouchWorld();
  Tap(41, PixelsOf(*Touch()._buttonHit));
  ASSERT_EQ(player()->GetCurrentAction(), CurrentAction::Hit);
  RunFor(0.3);
  EXPECT_TRUE(Touch()._buttonBuilding->GetGameObject().ActiveSelf()) << "the pair now offers building";
  EXPECT_FALSE(Touch()._buttonHit->GetGameObject().ActiveSelf());
  const Vector2 OnGround = GroundAhead();
  int hits = 0;
  player()->EventOnHitBlock.Add([&] { ++hits; });
  Tap(42, OnGround);
  RunFor(1.5);
  EXPECT_EQ(hits, 1) << "a tap is one swing";
  Finger(SDL_FINGERDOWN, 43, OnGround);
  Step(6);
  EXPECT_TRUE(player()->CanHit()) << "no swing before the touch is a hold";
  RunFor(4.0);
  EXPECT_GE(hits, 3) << "held, it swings again after every swing";
  Finger(SDL_FINGERUP, 43, OnGround);
  RunFor(1.5);
  const int afterLift = hits;
  RunFor(1.5);
  EXPECT_EQ(hits, afterLift) << "lifted, it stops";
}

}  // namespace
}  // namespace Stonemere
