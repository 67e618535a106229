/*
 * Takes buildings through their life in a voxel world kept in memory: started at a place and turn,
 * filled by hand or by a timed completion, and taken down again. A start adds a record to the user
 * data and lays the first ghosts; a tap on the marker turns a ghost to stone and asks the
 * automatic builder for the next cells. Its worker answers some frames later, so tests that go on
 * filling wait until it is idle. Results are read from the voxels, the records, the save and the
 * list of completions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "building/AutoBuilding.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "building/TimedBuilding.h"
#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/MemoryWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

// The values index the sizes in SetUp, the building catalog and the unlock list of the user data,
// so all of them must keep this order.
enum Catalog { Hundred = 0, Small = 1, Pair = 2 };

// A building site without terrain: a world of empty chunks, a data manager over three boxes of
// stone ghosts (10 x 1 x 10, 3 x 1 x 2 and 2 x 1 x 1), the automatic builder and the player's
// building fields.
class BuildingSitesTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    world = &Create("World").AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(world->BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    ghost = world->BlockTypes().Find("Stone Trans");
    stone = world->BlockTypes().Find("Stone");
    bedrock = world->BlockTypes().Find("Bedrock");
    ASSERT_GT(ghost, 0);
    world->SetStore(std::make_unique<MemoryWorldStore>());

    Item item;
    item.TypeItem = TypeItem::Block;
    item.Name = item.voxelDefinition = "Stone";
    items.ItemDatas.push_back(item);
    const Vector3Int sizes[] = {{10, 1, 10}, {3, 1, 2}, {2, 1, 1}};
    for (int id = 0; id < 3; ++id) {
      auto model = std::make_shared<ModelTemplate>();
      model->sizeX = sizes[id].x, model->sizeY = sizes[id].y, model->sizeZ = sizes[id].z;
      // Cell i is voxel i of the box, with x running fastest: in the 3 x 1 x 2 box, cell 4 is x 1,
      // z 1. The boxes are solid, so they have 100, 6 and 2 cells to fill.
      for (int i = 0; i < model->sizeX * model->sizeY * model->sizeZ; ++i)
        model->Cells.push_back({i, ghost, "Stone Trans", {200, 150, 100, 255}});
      BuildingData building;
      building.Id = id;
      building.AmountFree = 1;
      building.GoldReward = 20;
      building.GemReward = 2;
      building.ExpReward = 150;
      building.ModelDefinition = model;
      buildings.BuildingDatas.push_back(building);
    }
    // One reward brings 150 experience: it passes the first need of 100 and leaves 50, hence the
    // level 2 and 50 experience expected after a single completion.
    for (int need : {100, 300, 600}) levels.LevelDatas.push_back({0, need, 1, 10});

    GameObject& dataObject = Create("DataManager");
    // Kept inactive while its fields are filled, so the component is switched on only with its
    // catalogs and world in place.
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_itemFactory = &items;
    data->_buildingFactory = &buildings;
    data->_levelData = &levels;
    data->Environment = world;
    dataObject.SetActive(true);
    // Nothing here adds a stock record; index 0 relies on the data manager having one for the
    // single item by now, so this stays after the activation.
    data->UserData.ListItemDatas[0].Amount = 1000;

    GameObject& playerObject = Create("Player");
    playerObject.SetActive(false);  // its fields only: no body, camera or frame loop
    player = &playerObject.AddComponent<PlayerActions>();
    player->Environment = world;
    sites = &BuildingSites::AddTo(Create("Buildings"), *player, data);
    builder = sites->_autoBuilding;
    timed = sites->_timedBuilding;
    marker = &Create("Marker");
    marker->SetActive(false);
    sites->_highlightAutoBuilding = marker;
    sites->CompleteBuildingDialog = [this](int catalogId) { completions.push_back(catalogId); };
  }
  // The key goes only after the base class has torn down, so code that runs during that tear-down
  // still finds it.
  void TearDown() override {
    EngineTest::TearDown();
    SaveSystem::ClearKey();
  }

  // The reference points into a vector that starts and removals change. A test that compares a
  // record across such a change takes a copy first, as `before` and `later` do.
  UserData::AutoBuildingSaving& Record(int index) { return data->UserData.ListAutoBuildingSavings[std::size_t(index)]; }
  // `building` is the index of the placed record, not a catalog id; the record's own Id finds the
  // model. The half added to the cell's corner reads the voxel at its centre, away from the
  // borders between cells.
  int TypeAtCell(int building, int cell) {
    const UserData::AutoBuildingSaving& b = Record(building);
    const Vector3 at = BuildingFrame(*data->GetModelDefinition(b.Id), b).CellPosition(cell);
    return world->GetVoxel(FloatingOrigin::SceneToWorld(at) + Vector3d{0.5, 0.5, 0.5}, true).Type;
  }
  // Runs frames until the builder has handed out what it was asked for. Its worker runs on its
  // own schedule, so frames are spaced a little; the bound only keeps a broken hand-over from
  // hanging the run.
  void StepUntilBuilderIdle() {
    // A pushed position counts as processing only once a frame has taken it up. Without these
    // frames the loop could find the builder idle before it had begun.
    Step(2);
    for (int i = 0; i < 50000 && builder->IsProcessing(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_FALSE(builder->IsProcessing()) << "the builder never answered";
    Step(2);
  }
  // Fills the marker's cell, then lets the builder lay out what comes next.
  void FillMarkedCell() {
    sites->DoTapHighlightBlock();
    StepUntilBuilderIdle();
  }
  int Stock() const { return data->UserData.ListItemDatas[0].Amount; }

  Testing::TempFolder folder{"buildingsites"};
  ItemFactory items;
  // The data manager holds the address of this catalog, so a test can change a price after SetUp
  // and the next start charges it.
  BuildingFactory buildings;
  LevelData levels;
  VoxelWorld* world = nullptr;
  DataManager* data = nullptr;
  PlayerActions* player = nullptr;
  AutoBuilding* builder = nullptr;
  BuildingSites* sites = nullptr;
  TimedBuilding* timed = nullptr;
  GameObject* marker = nullptr;
  std::vector<int> completions;
  int ghost = -1, stone = -1, bedrock = -1;
};

TEST_F(BuildingSitesTest, FillingEveryCellByTheMarkerFinishesTheBuildingAndPaysOnce) {
  ASSERT_TRUE(sites->StartBuildingModel({4, 10, 4}, 90, Small));
  EXPECT_EQ(player->CurrentBuilding, 0);
  EXPECT_TRUE(player->ModelBuildInProgress);
  EXPECT_EQ(Record(0).BitWaiting, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(TypeAtCell(0, 0), ghost);
  EXPECT_EQ(TypeAtCell(0, 2), 0) << "only the waiting cells are laid";
  EXPECT_EQ(data->UserData.ListBuildingUnlocks[Small].AmountFreeRemaining, 0) << "the free copy is used";
  for (int fill = 0; fill < 6; ++fill) {
    ASSERT_TRUE(sites->MarkerShown()) << "fill " << fill;
    // Read before the tap, because filling the cell takes it off the waiting list and moves the
    // marker on.
    const int next = player->_bitWaiting.front();
    const Vector3 cell = BuildingFrame(*data->GetModelDefinition(Small), Record(0)).CellPosition(next);
    EXPECT_EQ(sites->MarkerPosition(), BuildingFrame::CellCentre(cell)) << "fill " << fill;
    FillMarkedCell();
    EXPECT_EQ(TypeAtCell(0, next), stone) << "fill " << fill;
  }
  EXPECT_EQ(Stock(), 1000 - 6);
  EXPECT_TRUE(Record(0).BitWaiting.empty());
  EXPECT_TRUE(Record(0).BitIndexRemaining.empty());
  EXPECT_FALSE(player->ModelBuildInProgress);
  EXPECT_FALSE(sites->MarkerShown());
  EXPECT_EQ(completions, std::vector<int>{Small});
  EXPECT_EQ(data->UserData.Gold, 20.0f);
  EXPECT_EQ(data->UserData.Gem, 2.0f);
  EXPECT_EQ(data->UserData.Level, 2);
  EXPECT_EQ(data->UserData.Exp, 50);
  EXPECT_FALSE(Record(0).HasCompleteAutoBuilding) << "only a timed completion marks it";
  // A ghost standing in the finished building again (an old save's, say) fills like any other
  // but pays nothing more.
  const Vector3d last = FloatingOrigin::SceneToWorld(sites->MarkerPosition());
  // The marker is hidden by now but still stands on the cell filled last, and the tap goes by its
  // position. That is how this ghost is filled although no cell is waiting.
  world->VoxelPlace(last, ghost, Color32{255, 255, 255, 255});
  sites->DoTapHighlightBlock();
  EXPECT_EQ(world->GetVoxel(last).Type, stone);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(data->UserData.Gold, 20.0f);
}

// The player is put down beside the site, never on its footprint, whatever its size and turn.
TEST_F(BuildingSitesTest, StartingPutsThePlayerOutsideTheFootprintAtEveryTurn) {
  struct Case {
    int id;
    int rotation;
  };
  const Case cases[] = {{0, 0}, {0, 90}, {0, 180}, {0, 270}, {1, 0}, {1, 90}, {1, 270}};
  float x = 0.0f;
  for (const Case& c : cases) {
    // Buildings from earlier cases stay in the world, so the sites lie 100 apart and none is
    // refused for overlapping another.
    x += 100.0f;
    ASSERT_TRUE(sites->StartBuildingModel({x, 10, 0}, c.rotation, c.id)) << c.id << " at " << c.rotation;
    const UserData::AutoBuildingSaving& placed = data->UserData.ListAutoBuildingSavings.back();
    const BuildingFrame frame(*data->GetModelDefinition(c.id), placed);
    const Vector3 at = player->GetTransform().Position();
    bool onFootprint = false;
    for (int cell = 0; cell < int(frame.Model().Cells.size()); ++cell) {
      const Vector3 corner = frame.CellPosition(cell);
      // The player's cell is found with floor because a turned footprint can reach below z 0: -0.5
      // lies in cell -1, while a cast to int would give 0. Height is left out, so standing above
      // the building counts as on it too.
      onFootprint |= std::floor(at.x) == corner.x && std::floor(at.z) == corner.z;
    }
    EXPECT_FALSE(onFootprint) << c.id << " at " << c.rotation << ": the player stands at " << at.x << ", " << at.z;
    // The far corner of the 10 x 10 footprint is about 14.1 from its origin, so 20 leaves room to
    // stand just outside it.
    EXPECT_LT((Vector2{at.x, at.z} - Vector2{x, 0.0f}).Magnitude(), 20.0f) << "yet beside it";
  }
}

TEST_F(BuildingSitesTest, AFreeCopyCostsNothingAndIsSavedAsUsedWithTheBuildingThenThePriceIsTakenOnce) {
  buildings.BuildingDatas[Small].Price = 15;
  data->UserData.Gold = 100.0f;
  ASSERT_TRUE(sites->StartBuildingModel({4, 10, 4}, 0, Small));
  EXPECT_EQ(data->UserData.Gold, 100.0f);
  const auto saved = SaveSystem::LoadData<UserData>(DataManager::SaveFileName);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->AutoBuildingSavings.size(), 1u);
  EXPECT_EQ(saved->BuildingUnlocks[Small].AmountFreeRemaining, 0) << "the save placing it counts the copy";
  EXPECT_EQ(saved->BuildingUnlocks[Small].AmountHadBuilding, 1);
  // The builder accepts no new building while a request is in flight. It has to be idle here, or
  // the refusal below could come from that and not from the overlap.
  StepUntilBuilderIdle();
  // The first covers x 4 to 6 and z 4 to 5, this one would cover x 5 to 7 and z 5 to 6, so they
  // share two cells. The gold and the count checked further down show that the refused start took
  // nothing.
  EXPECT_FALSE(sites->StartBuildingModel({5, 10, 5}, 0, Small)) << "it would overlap the first";
  ASSERT_TRUE(sites->StartBuildingModel({20, 10, 4}, 0, Small));
  EXPECT_EQ(data->UserData.Gold, 85.0f);
  EXPECT_EQ(data->UserData.ListBuildingUnlocks[Small].AmountHadBuilding, 2);
  EXPECT_EQ(player->CurrentBuilding, 1);
}

// A cell over bedrock is never laid as a ghost, so it could never be tapped: it counts as done.
TEST_F(BuildingSitesTest, AWaitingCellOnBedrockDoesNotKeepTheBuildingFromBeingFinishedByHand) {
  world->VoxelPlace({4.5, 10.5, 4.5}, bedrock, Color32{255, 255, 255, 255});
  ASSERT_TRUE(sites->StartBuildingModel({4, 10, 4}, 0, Small));
  StepUntilBuilderIdle();
  // Bedrock stands in cell 0, the origin itself at rotation 0, which leaves five of the six cells
  // to fill.
  for (int fill = 0; fill < 5 && completions.empty(); ++fill) FillMarkedCell();
  EXPECT_EQ(completions, std::vector<int>{Small});
  EXPECT_EQ(Stock(), 1000 - 5) << "the bedrock cell costs nothing";
  EXPECT_EQ(world->GetVoxel({4.5, 10.5, 4.5}).Type, bedrock);
}

TEST_F(BuildingSitesTest, ATimedCompletionOfAHundredCellsTakesFiveSecondsAndPaysOnceWithoutStock) {
  ASSERT_TRUE(sites->StartBuildingModel({0, 10, 0}, 0, Hundred));
  const UserData::AutoBuildingSaving before = Record(0);
  player->BeginBuilding(0);
  player->BeginBuilding(0);  // the restart after start-up and the dialog may both ask
  EXPECT_TRUE(Record(0).HasActiveAutoBuilding);
  RunFor(4.9);
  EXPECT_TRUE(completions.empty());
  EXPECT_GT(timed->Progress(0), 90);
  RunFor(0.3);
  EXPECT_EQ(completions, std::vector<int>{Hundred});
  for (int cell = 0; cell < 100; ++cell) ASSERT_EQ(TypeAtCell(0, cell), stone) << cell;
  EXPECT_EQ(Stock(), 1000);
  EXPECT_TRUE(Record(0).HasCompleteAutoBuilding);
  // A timed completion leaves both lists as they were, so here the flag tells that the building is
  // finished. Filling by hand is the reverse: the lists run empty and the flag stays false.
  EXPECT_EQ(Record(0).BitWaiting, before.BitWaiting);
  EXPECT_EQ(Record(0).BitIndexRemaining, before.BitIndexRemaining);
  EXPECT_EQ(data->UserData.Gold, 20.0f);
  // The reward's save carries the mark: a restart does not run the completion and pay again.
  const auto saved = SaveSystem::LoadData<UserData>(DataManager::SaveFileName);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->AutoBuildingSavings[0].HasCompleteAutoBuilding);
  EXPECT_EQ(saved->Gold, 20.0f);
  // Longer than the five seconds of a full completion, so a second run would have ended and paid
  // by now.
  RunFor(6.0);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(BuildingSitesTest, FinishingTheLastGhostByHandDuringATimedCompletionPaysOnce) {
  ASSERT_TRUE(sites->StartBuildingModel({4, 10, 4}, 0, Pair));
  FillMarkedCell();
  player->BeginBuilding(0);
  EXPECT_FALSE(sites->MarkerShown()) << "hidden while the timed completion runs";
  sites->DoTapHighlightBlock();  // the marker was on the second cell, still a ghost
  ASSERT_EQ(TypeAtCell(0, 1), stone);
  EXPECT_TRUE(completions.empty()) << "the timed completion pays when it ends";
  RunFor(1.0);
  EXPECT_EQ(completions, std::vector<int>{Pair});
  EXPECT_EQ(data->UserData.Gold, 20.0f);
}

// The finish button acts on the building last filled, finished or not: a finished one pays no more.
TEST_F(BuildingSitesTest, ABuildingFinishedByHandHasNoTimedCompletionToPayAgain) {
  ASSERT_TRUE(sites->StartBuildingModel({4, 10, 4}, 0, Pair));
  FillMarkedCell();
  FillMarkedCell();
  ASSERT_EQ(completions.size(), 1u);
  // HasCompleteAutoBuilding stays false for a building finished by hand, so that flag alone cannot
  // be what keeps this call from paying again.
  player->BeginBuilding(0);
  RunFor(1.0);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(data->UserData.Gold, 20.0f);
}

// Cells the builder chose for a building as its removal began come too late: none is laid.
TEST_F(BuildingSitesTest, CellsHandedOutDuringARemovalAreNotLaidBehindIt) {
  ASSERT_TRUE(sites->StartBuildingModel({0, 10, 0}, 0, Hundred));
  StepUntilBuilderIdle();
  player->BeginRemoveBuilding(0);
  Step(10);
  ASSERT_TRUE(timed->RemovalRuns(0));
  // Called directly in place of the worker's answer, so that it lands in the middle of the removal
  // whatever the worker's timing.
  player->PushToBitWaiting({2, 5}, 0);
  RunFor(2.5);
  ASSERT_TRUE(data->UserData.ListAutoBuildingSavings.empty());
  // Cells 0 and 1 were laid at the start, 2 and 5 came late. All lie in the first row, so the cell
  // number is the x; with the record gone, TypeAtCell can no longer find them.
  for (int cell : {0, 1, 2, 5}) EXPECT_EQ(world->GetVoxel({cell + 0.5, 10.5, 0.5}).Type, 0) << cell;
}

TEST_F(BuildingSitesTest, RemovalClearsTheCellsButBedrockGivesTheCopyBackAndLaterBuildingsMoveDown) {
  ASSERT_TRUE(sites->StartBuildingModel({0, 10, 0}, 0, Hundred));
  Step(2);
  ASSERT_TRUE(sites->StartBuildingModel({20, 10, 0}, 0, Small));
  Step(2);
  player->BeginBuilding(0);
  RunFor(5.5);
  ASSERT_TRUE(Record(0).HasCompleteAutoBuilding);
  world->VoxelPlace({5.5, 10.5, 5.5}, bedrock, Color32{255, 255, 255, 255});
  // A copy, since this record moves from index 1 to 0 when the first is removed; it must arrive
  // there unchanged.
  const UserData::AutoBuildingSaving later = Record(1);
  ASSERT_EQ(player->CurrentBuilding, 1);

  player->BeginRemoveBuilding(0);
  RunFor(0.5);
  EXPECT_FALSE(data->SaveWorld()) << "no world is saved while a removal runs";
  RunFor(1.5);
  ASSERT_EQ(data->UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_EQ(Record(0), later);
  EXPECT_EQ(player->CurrentBuilding, 0);
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z)
      EXPECT_EQ(world->GetVoxel({x + 0.5, 10.5, z + 0.5}).Type, x == 5 && z == 5 ? bedrock : 0) << x << ", " << z;
  const UserData::Building& owned = data->UserData.ListBuildingUnlocks[Hundred];
  // The start took the free copies from 1 to 0 and the owned count from 0 to 1; the removal undoes
  // both.
  EXPECT_EQ(owned.AmountFreeRemaining, 1);
  EXPECT_EQ(owned.AmountHadBuilding, 0);
  EXPECT_TRUE(data->SaveWorld());
}

// Taking a building down while its timed completion runs stops the completion: nothing is put
// back, nothing is paid, and no reward lands on the building that moved into its index.
TEST_F(BuildingSitesTest, RemovingABuildingDuringItsTimedCompletionStopsItUnpaid) {
  ASSERT_TRUE(sites->StartBuildingModel({0, 10, 0}, 0, Hundred));
  Step(2);
  ASSERT_TRUE(sites->StartBuildingModel({20, 10, 0}, 0, Small));
  Step(2);
  player->BeginBuilding(0);
  RunFor(1.0);
  player->BeginRemoveBuilding(0);
  // Covers the removal and the four seconds the completion still had to run, so a late reward
  // would show up here.
  RunFor(8.0);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(data->UserData.Gold, 0.0f);
  ASSERT_EQ(data->UserData.ListAutoBuildingSavings.size(), 1u);
  EXPECT_FALSE(Record(0).HasCompleteAutoBuilding);
  // A sample of every seventh cell, turned into coordinates by hand: cell 35 is x 5, z 3.
  for (int cell = 0; cell < 100; cell += 7)
    EXPECT_EQ(world->GetVoxel({cell % 10 + 0.5, 10.5, cell / 10 + 0.5}).Type, 0) << cell;
}

TEST_F(BuildingSitesTest, ClosingTheGameDuringARemovalFinishesItInTheLastSave) {
  ASSERT_TRUE(sites->StartBuildingModel({0, 10, 0}, 0, Small));
  Step(2);
  player->BeginRemoveBuilding(0);
  Step(2);
  // No frame runs after this call, so the removal has to be brought to its end inside it, before
  // the save is written.
  data->SaveBeforeExit();
  EXPECT_TRUE(data->UserData.ListAutoBuildingSavings.empty());
  EXPECT_EQ(world->GetVoxel({0.5, 10.5, 0.5}).Type, 0);
  const auto saved = SaveSystem::LoadData<UserData>(DataManager::SaveFileName);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->AutoBuildingSavings.empty());
  EXPECT_FALSE(data->WorldSavesHeld());
}

}  // namespace
}  // namespace Stonemere
