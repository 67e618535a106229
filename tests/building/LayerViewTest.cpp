/*
 * Drives a LayerView over a small placed building and checks which layer it reports and which
 * cells the highlight then shows. SetUp prepares a world, a DataManager with two placed buildings
 * and a player whose CurrentBuilding picks one of them; the view reaches the last two through
 * pointers. A test changes layer with the view's own Step(direction), or edits the saved cell
 * lists or the player and then runs a frame with the fixture's Step() so that the view catches up.
 * The outcome is read from the ModelHighlightView found in the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "building/LayerView.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/voxel/MemoryWorldStore.h"
#include "platform/voxel/ModelHighlightView.h"
#include "platform/voxel/VoxelWorld.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

// A 2 x 3 x 2 building of stone ghosts turned 90 degrees at (4, 10, 4): cells 0 and 1 waiting,
// the rest remaining; layer y holds the cells 4y to 4y + 3.
class LayerViewTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    world = &Create("World").AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(world->BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    world->SetStore(std::make_unique<MemoryWorldStore>());
    auto model = std::make_shared<ModelTemplate>();
    model->sizeX = 2, model->sizeY = 3, model->sizeZ = 2;
    const int ghost = world->BlockTypes().Find("Stone Trans");
    // Cells are listed in voxel order, so a cell's place in the list equals its voxel index and
    // the saved lists below can be read either way.
    for (int i = 0; i < 12; ++i) model->Cells.push_back({i, ghost, "Stone Trans", {255, 255, 255, 255}});
    for (int id = 0; id < 2; ++id) {
      BuildingData building;
      building.Id = id;
      building.ModelDefinition = model;
      buildings.BuildingDatas.push_back(building);
    }
    GameObject& dataObject = Create("DataManager");
    // The object is inactive until the factory and the flag are set, so that activation finds both
    // in place.
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_buildingFactory = &buildings;
    data->_dontInit = true;
    dataObject.SetActive(true);
    for (int b = 0; b < 2; ++b) {
      UserData::AutoBuildingSaving placed;
      // The buildings stand at x 4 and x 24 with the same cells open, so going from one to the
      // other changes only which building is current.
      placed.x = 4.0f + 20.0f * float(b), placed.y = 10.0f, placed.z = 4.0f;
      placed.Rotation = 90;
      placed.Id = b;
      placed.BitWaiting = {0, 1};
      for (int cell = 2; cell < 12; ++cell) placed.BitIndexRemaining.push_back(cell);
      data->UserData.ListAutoBuildingSavings.push_back(placed);
    }
    GameObject& playerObject = Create("Player");
    playerObject.SetActive(false);
    player = &playerObject.AddComponent<PlayerActions>();
    player->Environment = world;
    player->CurrentBuilding = 0;
    view = &Create("LayerView").AddComponent<LayerView>();
    view->_player = player;
    view->_dataManager = data;
  }
  void TearDown() override {
    // The scene is taken down first, while the key is still set; the key is static and would
    // otherwise last into the next test.
    EngineTest::TearDown();
    SaveSystem::ClearKey();
  }

  // The plan on show: its cells' voxel indices, empty when none is shown.
  std::vector<int> Plan() {
    std::vector<int> cells;
    if (const ModelHighlightView* plan = scene().FindObjectOfType<ModelHighlightView>())
      for (const TemplateCell& cell : plan->Model.Cells) cells.push_back(cell.voxelIndex);
    return cells;
  }
  // Gives -1 when no plan is shown; a shown plan lies between 10 and 12 here, so the two cannot be
  // confused.
  double PlanHeight() {
    const ModelHighlightView* plan = scene().FindObjectOfType<ModelHighlightView>();
    return plan ? plan->WorldOrigin.y : -1.0;
  }

  Testing::TempFolder folder{"layerview"};
  BuildingFactory buildings;
  VoxelWorld* world = nullptr;
  DataManager* data = nullptr;
  PlayerActions* player = nullptr;
  LayerView* view = nullptr;
};

TEST_F(LayerViewTest, TheStepsGoThroughTheLayersOneAtATimeAndEndPastEitherEnd) {
  // Layer -1 means no layer in view, and both directions pass through it. Plan indices count from
  // the first cell of the layer: on layer 2, cells 8 to 11 appear as 0 to 3 and the plan's origin
  // rises to 12 instead.
  const struct {
    int direction, layer;
    std::vector<int> plan;
  } steps[] = {{1, 0, {0, 1, 2, 3}}, {1, 1, {0, 1, 2, 3}}, {1, 2, {0, 1, 2, 3}}, {1, -1, {}},
               {-1, 2, {0, 1, 2, 3}}, {-1, 1, {0, 1, 2, 3}}, {-1, 0, {0, 1, 2, 3}}, {-1, -1, {}}};
  int step = 0;
  for (const auto& s : steps) {
    view->Step(s.direction);
    EXPECT_EQ(view->Layer(), s.layer) << "step " << step;
    EXPECT_EQ(Plan(), s.plan) << "step " << step;
    if (s.layer >= 0) {
      EXPECT_EQ(PlanHeight(), 10.0 + s.layer) << "step " << step;
    }
    ++step;
  }
}

TEST_F(LayerViewTest, ThePlanShowsTheLayersCellsStillToFillAndFollowsTheFills) {
  UserData::AutoBuildingSaving& building = data->UserData.ListAutoBuildingSavings[0];
  building.BitIndexRemaining = {2, 3, 5, 6, 7};  // cell 4, on layer 1, is filled
  view->Step(1);
  view->Step(1);
  EXPECT_EQ(Plan(), (std::vector<int>{1, 2, 3}));
  // Only a frame runs from here on, with no change of layer: the view has to notice the shorter
  // list itself. Cell 7 is left on layer 1, shown as 7 - 4 = 3.
  building.BitIndexRemaining = {2, 3, 7};
  Step();
  EXPECT_EQ(Plan(), (std::vector<int>{3}));
  building.BitIndexRemaining = {2, 3};
  Step();
  EXPECT_EQ(view->Layer(), 1) << "a layer done stays in view";
  EXPECT_TRUE(Plan().empty());
  building.BitWaiting.clear();
  building.BitIndexRemaining.clear();
  Step();
  EXPECT_EQ(view->Layer(), -1) << "the building is done";
}

TEST_F(LayerViewTest, AnotherBuildingOrThePreviewEndsTheView) {
  view->Step(1);
  player->CurrentBuilding = 1;
  Step();
  EXPECT_EQ(view->Layer(), -1);
  EXPECT_TRUE(Plan().empty());
  // With no layer in view, a step down enters at the top, layer 2, now of building 1.
  view->Step(-1);
  EXPECT_EQ(view->Layer(), 2);
  // The call is qualified with the base class, so PlayerManager's version runs even where
  // PlayerActions overrides it.
  player->PlayerManager::SetCurrentAction(CurrentAction::PreviewBuilding);
  Step();
  EXPECT_EQ(view->Layer(), -1);
  EXPECT_FALSE(Plan().empty()) << "the preview's own copy takes the highlight over; it is not hidden";
}

}  // namespace
}  // namespace Stonemere
