#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "building/AutoBuilding.h"
#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "platform/engine/Log.h"
#include "player/PlayerManager.h"
#include "support/EngineTest.h"

using namespace Stonemere;

namespace {

// A player that keeps what the automatic builder hands it.
class RecordingPlayer : public PlayerManager {
 public:
  struct Call {
    std::vector<std::int32_t> Bits;
    int Building;
  };
  void PushToBitWaiting(const std::vector<std::int32_t>& bits, int idBuilding) override {
    Calls.push_back({bits, idBuilding});
  }
  std::vector<Call> Calls;
};

// Every cell of a box in voxel order, so cell index and voxel index are the same.
std::shared_ptr<ModelTemplate> Box(int sx, int sy, int sz) {
  auto model = std::make_shared<ModelTemplate>();
  model->sizeX = sx, model->sizeY = sy, model->sizeZ = sz;
  for (int i = 0; i < sx * sy * sz; ++i) model->Cells.push_back({i, 1, "Stone Trans", {}});
  return model;
}

std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> list(std::size_t(to - from));
  std::iota(list.begin(), list.end(), from);
  return list;
}

class AutoBuildingTest : public Testing::EngineTest {
 protected:
  AutoBuildingTest() {
    model = Box(4, 2, 3);
    BuildingData data;
    data.ModelDefinition = model;
    catalog.BuildingDatas.push_back(data);
    records._buildingFactory = &catalog;
    builder = &Create("AutoBuilding").AddComponent<AutoBuilding>();
    builder->_playerManager = &player;
    builder->_dataManager = &records;
  }

  // A placed building of the box model, as placing it leaves the record: two waiting, the rest remaining.
  int Place(Vector3 origin, int rotation) {
    bool acceptable = false;
    std::vector<std::int32_t> remaining;
    UserData::AutoBuildingSaving saving;
    saving.x = origin.x, saving.y = origin.y, saving.z = origin.z;
    saving.Rotation = rotation;
    saving.BitWaiting = builder->Init(*model, acceptable, remaining);
    EXPECT_TRUE(acceptable);
    saving.BitIndexRemaining = remaining;
    records.UserData.ListAutoBuildingSavings.push_back(saving);
    player.ModelBuildInProgress = true;
    return int(records.UserData.ListAutoBuildingSavings.size()) - 1;
  }
  UserData::AutoBuildingSaving& Building(int index) {
    return records.UserData.ListAutoBuildingSavings[std::size_t(index)];
  }
  // The centre of cell `cell` of building `index` in the scene, where a tap fills it.
  Vector3 CentreOf(int index, int cell) {
    return BuildingFrame(*model, Building(index)).CellPosition(cell) + Vector3{0.5f, 0.5f, 0.5f};
  }

  // Runs frames until the player has had `calls` results. The worker runs on its own schedule,
  // so frames are spaced a little; the bound only keeps a broken hand-over from hanging the run.
  void StepUntilCalls(std::size_t calls) {
    for (int i = 0; i < 50000 && player.Calls.size() < calls; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_EQ(player.Calls.size(), calls) << "the worker never answered";
  }
  // Fills cell `cell` of building `index` and waits for the cells it brings.
  std::vector<std::int32_t> Fill(int index, int cell) {
    const std::size_t before = player.Calls.size();
    builder->PushBitToStack(CentreOf(index, cell));
    Step();
    EXPECT_TRUE(builder->IsProcessing());
    StepUntilCalls(before + 1);
    EXPECT_FALSE(builder->IsProcessing());
    if (player.Calls.size() != before + 1) return {};
    EXPECT_EQ(player.Calls.back().Building, index);
    return player.Calls.back().Bits;
  }

  std::shared_ptr<ModelTemplate> model;
  BuildingFactory catalog;
  DataManager records;  // on its own: its record is what the test puts there
  RecordingPlayer player;
  AutoBuilding* builder = nullptr;
};

TEST_F(AutoBuildingTest, InitTakesTheFirstTwoCellsAndIsRefusedWhileARequestIsInFlight) {
  const int index = Place({10, 5, 20}, 0);
  EXPECT_EQ(Building(index).BitWaiting, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(Building(index).BitIndexRemaining, Range(2, 24));
  EXPECT_EQ(builder->GetModelDefinition(), model.get());
  EXPECT_EQ(builder->CurrentIdBuilding(), -1);

  builder->PushBitToStack(CentreOf(index, 0));
  Step();
  ASSERT_TRUE(builder->IsProcessing());
  bool acceptable = true;
  std::vector<std::int32_t> remaining{7};
  EXPECT_TRUE(builder->Init(*model, acceptable, remaining).empty());
  EXPECT_FALSE(acceptable);
  EXPECT_TRUE(remaining.empty());
}

// The neighbours of the filled cell come in remaining-list order, at every turn of the building;
// the record keeps what remains; with none left around the cell, the first remaining one comes.
TEST_F(AutoBuildingTest, FilledCellsBringTheirNeighboursThenTheFirstRemainingOne) {
  for (int rotation : {0, 90, 180, 270}) {
    const int index = Place({10.0f + 20.0f * float(rotation / 90), 5, -20}, rotation);
    // Cell 0 is the corner (0, 0, 0): its neighbours in the box are x 0..1, z 0..1, y 0..1.
    const std::vector<std::int32_t> first = Fill(index, 0);
    EXPECT_EQ(first, (std::vector<std::int32_t>{4, 5, 12, 13, 16, 17})) << rotation;
    EXPECT_EQ(builder->CurrentIdBuilding(), index);
    std::vector<std::int32_t> rest = Range(2, 24);
    std::erase_if(rest, [&](std::int32_t c) { return std::find(first.begin(), first.end(), c) != first.end(); });
    EXPECT_EQ(Building(index).BitIndexRemaining, rest) << rotation;
    // Filling the same corner again finds nothing around it: the first remaining cell comes.
    EXPECT_EQ(Fill(index, 0), (std::vector<std::int32_t>{2})) << rotation;
    EXPECT_TRUE(player.ModelBuildInProgress);
  }
}

TEST_F(AutoBuildingTest, TheLastRemainingCellEndsTheBuildInProgress) {
  const int index = Place({0, 0, 0}, 0);
  Building(index).BitIndexRemaining = {23, 22};
  EXPECT_EQ(Fill(index, 0), (std::vector<std::int32_t>{23}));
  EXPECT_TRUE(player.ModelBuildInProgress);
  EXPECT_EQ(Fill(index, 0), (std::vector<std::int32_t>{22}));
  Step();
  EXPECT_FALSE(player.ModelBuildInProgress);
  EXPECT_TRUE(Building(index).BitIndexRemaining.empty());
  // Waiting cells alone still ask; the worker has nothing to give but the request completes.
  EXPECT_EQ(Fill(index, 0), (std::vector<std::int32_t>{}));
}

TEST_F(AutoBuildingTest, PositionsOutsideEveryBuildingAndFinishedBuildingsAreDropped) {
  const int index = Place({0, 0, 0}, 0);
  builder->PushBitToStack({50.5f, 0.5f, 0.5f});
  Step(3);
  EXPECT_FALSE(builder->IsProcessing());
  Building(index).BitWaiting.clear();
  Building(index).BitIndexRemaining.clear();
  builder->PushBitToStack(CentreOf(index, 0));
  Step(3);
  EXPECT_FALSE(builder->IsProcessing());
  EXPECT_TRUE(player.Calls.empty());
}

// A request is prepared in one frame and handed over in the next, so its cells come no earlier
// than the frame after that; the newest stacked position goes first.
TEST_F(AutoBuildingTest, ARequestTakesAtLeastTwoFramesAndTheNewestPositionGoesFirst) {
  const int index = Place({0, 0, 0}, 0);
  builder->PushBitToStack(CentreOf(index, 0));
  builder->PushBitToStack(CentreOf(index, 23));  // the far corner (3, 1, 2), itself still remaining
  Step(2);
  EXPECT_TRUE(player.Calls.empty());
  StepUntilCalls(1);
  EXPECT_EQ(player.Calls[0].Bits, (std::vector<std::int32_t>{6, 7, 10, 11, 18, 19, 22, 23}));
  EXPECT_TRUE(builder->IsProcessing());  // the older position was prepared in the same frame
  StepUntilCalls(2);
  EXPECT_EQ(player.Calls[1].Bits, (std::vector<std::int32_t>{4, 5, 12, 13, 16, 17}));
}

// Changing building reloads the stored list; staying on one keeps the list in memory.
TEST_F(AutoBuildingTest, SwitchingBuildingsReloadsTheStoredList) {
  const int a = Place({0, 0, 0}, 0);
  const int b = Place({20, 0, 0}, 0);
  EXPECT_EQ(Fill(a, 0), (std::vector<std::int32_t>{4, 5, 12, 13, 16, 17}));
  Building(a).BitIndexRemaining = {3, 20, 21};  // stands for the record changing elsewhere
  EXPECT_EQ(Fill(a, 23), (std::vector<std::int32_t>{6, 7, 10, 11, 18, 19, 22, 23}));  // in-memory list
  EXPECT_EQ(Fill(b, 0), (std::vector<std::int32_t>{4, 5, 12, 13, 16, 17}));
  Building(a).BitIndexRemaining = {3, 20, 21};
  EXPECT_EQ(Fill(a, 23), (std::vector<std::int32_t>{3}));  // none of them is next to the far corner
  EXPECT_EQ(Building(a).BitIndexRemaining, (std::vector<std::int32_t>{20, 21}));
}

// Disabling stops the worker; enabling starts it again and a request handed over meanwhile is
// answered then.
TEST_F(AutoBuildingTest, DisablingStopsTheWorkerAndEnablingRestartsIt) {
  const int index = Place({0, 0, 0}, 0);
  builder->SetEnabled(false);
  builder->SetEnabled(true);
  EXPECT_EQ(Fill(index, 0), (std::vector<std::int32_t>{4, 5, 12, 13, 16, 17}));

  builder->PushBitToStack(CentreOf(index, 23));
  Step(2);  // prepared, then handed over
  builder->SetEnabled(false);
  Step(20);
  EXPECT_EQ(player.Calls.size(), 1u);
  EXPECT_TRUE(builder->IsProcessing());
  builder->SetEnabled(true);
  StepUntilCalls(2);
  EXPECT_EQ(player.Calls[1].Bits, (std::vector<std::int32_t>{6, 7, 10, 11, 18, 19, 22, 23}));
}

// A damaged save may list a cell twice or name one the model lacks: each cell is handed out once,
// the others are left out with a warning, and the record keeps the mended list.
TEST_F(AutoBuildingTest, ADamagedRemainingListHandsEachCellOutOnce) {
  const int index = Place({0, 0, 0}, 0);
  Building(index).BitIndexRemaining = {5, 9, 5, 99, -3, 4, 9};
  LogCapture log;
  EXPECT_EQ(Fill(index, 0), (std::vector<std::int32_t>{5, 4}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Building 0: 4 of its remaining cells were listed twice or are not cells of its model; "
                                           "they are left out"), 1);
  EXPECT_EQ(Building(index).BitIndexRemaining, (std::vector<std::int32_t>{9}));
}

}  // namespace
