/*
 * Follows a building made by the player from blocks in the world to a catalog entry and back into
 * blocks. BuildAndCapture places a small house front and has the tool save it to the data folder;
 * Restart then loads the catalogs, joins that folder and creates the data manager and building
 * sites on top. The order matters: the captured building is in the catalog only if it was saved
 * before the join. The world lives on through the restart, so the original blocks remain as the
 * pattern that the copies are compared with.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "building/AutoBuilding.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "building/ToolModel.h"
#include "data/BuildingSidecar.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/PlayerBuildingFolder.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/MemoryWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

// A small house front captured from the world, 4 x 3 x 2 with air between its blocks.
const Vector3Int SourceCorner{50, 10, 50};
const Vector3Int SourceSize{4, 3, 2};

// Where local (x, z) of a building turned by `rotation` lands, relative to its origin.
Vector3Int Turned(Vector3Int local, int rotation) {
  // Worked out apart from BuildingFrame, so a wrong turn there shows up as a difference. Local (3,
  // 0, 1) lands at (1, 0, -3) for 90, (-3, 0, -1) for 180 and (-1, 0, 3) for 270: a turned
  // building reaches to the negative side of its origin.
  switch (rotation) {
    case 90: return {local.z, local.y, -local.x};
    case 180: return {-local.x, local.y, -local.z};
    case 270: return {-local.z, local.y, local.x};
    default: return local;
  }
}

// The whole road of a captured building through the content's own catalogs and blocks: built
// in the world by hand, captured and saved by the tool, joined to the catalog at the next start,
// then placed and filled cell by cell like any shipped building.
class CapturedBuildingTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    world = &Create("World").AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(world->BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    world->SetStore(std::make_unique<MemoryWorldStore>());
  }
  void TearDown() override {
    EngineTest::TearDown();
    SaveSystem::ClearKey();
  }

  void Put(Vector3Int cell, const char* name) {
    const BlockType& type = *world->BlockTypes().FindType(name);
    world->VoxelPlace({cell.x + 0.5, cell.y + 0.5, cell.z + 0.5}, type);
  }
  Voxel At(Vector3Int cell) { return world->GetVoxel(Vector3d{cell.x + 0.5, cell.y + 0.5, cell.z + 0.5}, true); }

  void BuildAndCapture() {
    // Dots stay air. The three layers hold 6, 4 and 5 blocks, 15 of the 24 cells, which is the
    // cell count the captured model must have.
    const char* rows[3][2] = {{"SSBB", "S..B"}, {"O.OO", "...B"}, {"..S.", "BBBB"}};  // [y][z], x along
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 4; ++x) {
          const char c = rows[y][z][x];
          if (c == '.') continue;
          Put({SourceCorner.x + x, SourceCorner.y + y, SourceCorner.z + z},
              c == 'S' ? "Stone" : c == 'B' ? "Bricks" : "Oak Planks");
        }
    ToolModel& tool = Create("ToolModel").AddComponent<ToolModel>();
    tool.Environment = world;
    // The same folder that Restart joins from, which is how the saved building finds its way into
    // the catalog.
    tool.DataFolder = folder.Path();
    const std::filesystem::path sidecar = ContentFolder::File("captured-building.json");
    std::string text, error;
    // The text is parsed only if the read succeeded, so `error` tells about whichever step failed.
    ASSERT_TRUE(AtomicFile::Read(sidecar, text, error) && BuildingSidecar::Read(text, sidecar.string(), tool.NewBuilding, error))
        << error;
    tool.SetCorner(0, {SourceCorner.x + 0.5f, SourceCorner.y + 0.5f, SourceCorner.z + 0.5f});
    // One step past the last block on each axis: the far corner is at (54, 13, 52), the last block
    // at (53, 12, 51).
    const Vector3Int far{SourceCorner.x + SourceSize.x, SourceCorner.y + SourceSize.y, SourceCorner.z + SourceSize.z};
    tool.SetCorner(1, {far.x + 0.5f, far.y + 0.5f, far.z + 0.5f});
    tool.StartCreate();
  }

  // The next start: the content's catalogs with the data folder's buildings joined.
  void Restart() {
    std::string error;
    ASSERT_TRUE(GameCatalogs::Load(ContentFolder::Path(), world->BlockTypes(), catalogs, error)) << error;
    // Counted before the join, so it is also the catalog index of the first building joined, the
    // captured one.
    shipped = int(catalogs.Buildings.BuildingDatas.size());
    PlayerBuildingFolder::Join(folder.Path(), world->BlockTypes(), int(catalogs.Levels.LevelDatas.size()),
                               catalogs.Buildings);
    GameObject& dataObject = Create("DataManager");
    dataObject.SetActive(false);
    // Created only after the join, so that the unlock list it sets up has an entry for the
    // captured building too.
    data = &dataObject.AddComponent<DataManager>();
    data->_itemFactory = &catalogs.Items;
    data->_buildingFactory = &catalogs.Buildings;
    data->_levelData = &catalogs.Levels;
    data->Environment = world;
    dataObject.SetActive(true);
    data->UserData.Gold = 1000.0f;
    GameObject& playerObject = Create("Player");
    playerObject.SetActive(false);  // its fields only
    player = &playerObject.AddComponent<PlayerActions>();
    player->Environment = world;
    sites = &BuildingSites::AddTo(Create("Buildings"), *player, data);
    GameObject& marker = Create("Marker");
    marker.SetActive(false);
    sites->_highlightAutoBuilding = &marker;
    sites->CompleteBuildingDialog = [this](int catalogId) { completions.push_back(catalogId); };
  }

  void StepUntilBuilderIdle() {
    Step(2);
    for (int i = 0; i < 50000 && sites->_autoBuilding->IsProcessing(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_FALSE(sites->_autoBuilding->IsProcessing()) << "the builder never answered";
    Step(2);
  }

  Testing::TempFolder folder{"captured"};
  GameCatalogs catalogs;
  int shipped = 0;
  VoxelWorld* world = nullptr;
  DataManager* data = nullptr;
  PlayerActions* player = nullptr;
  BuildingSites* sites = nullptr;
  std::vector<int> completions;
};

TEST_F(CapturedBuildingTest, ACapturedBuildingIsInTheShopAfterARestartAndBuildsBackExactlyAtEveryRotation) {
  BuildAndCapture();
  Restart();
  ASSERT_EQ(int(catalogs.Buildings.BuildingDatas.size()), shipped + 1);
  const BuildingData& captured = catalogs.Buildings.BuildingDatas.back();
  EXPECT_TRUE(captured.Offered());
  EXPECT_EQ(captured.Name, "Captured Building");
  EXPECT_EQ(captured.Price, 100);
  ASSERT_EQ(captured.ModelDefinition->Cells.size(), 15u);
  const int id = shipped;
  ASSERT_EQ(data->UserData.ListBuildingUnlocks.size(), std::size_t(shipped + 1));
  EXPECT_EQ(data->UserData.ListBuildingUnlocks.back().AmountFreeRemaining, 1) << "its free copy";

  const int rotations[] = {0, 90, 180, 270};
  for (int k = 0; k < 4; ++k) {
    const int rotation = rotations[k];
    const Vector3Int origin{100 + 20 * k, 10, 100};
    ASSERT_TRUE(sites->StartBuildingModel({float(origin.x), float(origin.y), float(origin.z)}, rotation, id)) << rotation;
    StepUntilBuilderIdle();
    if (k < 2) {  // by hand, a cell at a time
      // The 15 cells need 15 taps; 20 leaves some to spare yet ends the loop if the building is
      // never finished. It stops as soon as completion number k + 1 arrives.
      for (int fill = 0; fill < 20 && int(completions.size()) <= k; ++fill) {
        sites->DoTapHighlightBlock();
        StepUntilBuilderIdle();
      }
    } else {  // by the paid builder, which lays each cell in its captured colour
      // Nothing is removed in this test, so the building of round k is also record k.
      player->BeginBuilding(k);
      RunFor(2.0);
    }
    ASSERT_EQ(int(completions.size()), k + 1) << "rotation " << rotation << " was never finished";
    EXPECT_EQ(completions.back(), id);
    for (int y = 0; y < SourceSize.y; ++y)
      for (int z = 0; z < SourceSize.z; ++z)
        for (int x = 0; x < SourceSize.x; ++x) {
          // Air is compared as well, so a block laid where the original has a gap fails the test.
          // Only the tint is left to cells that hold a block.
          const Voxel source = At({SourceCorner.x + x, SourceCorner.y + y, SourceCorner.z + z});
          const Vector3Int t = Turned({x, y, z}, rotation);
          const Voxel built = At({origin.x + t.x, origin.y + t.y, origin.z + t.z});
          EXPECT_EQ(built.Type, source.Type) << "rotation " << rotation << " at " << x << " " << y << " " << z;
          if (!source.IsEmpty()) {
            EXPECT_EQ(built.Tint, source.Tint) << "rotation " << rotation;
          }
        }
  }
  EXPECT_EQ(data->UserData.ListBuildingUnlocks.back().AmountHadBuilding, 4);
  // Comes to 900: the first start uses the free copy, and each of the four completions pays 50.
  EXPECT_EQ(data->UserData.Gold, 1000.0f - 3 * 100 + 4 * 50) << "one free copy, three bought, four rewards";
}

// The designer's check of a catalog model: the tool's current building in real blocks beside
// the player, without a record or stock.
TEST_F(CapturedBuildingTest, TheToolsCurrentBuildingIsPlacedWholeBesideThePlayer) {
  BuildAndCapture();
  Restart();
  // The tool that made the capture is still in the scene and is used again here.
  ToolModel& tool = *scene().FindObjectOfType<ToolModel>();
  tool.BuildingFactory = &catalogs.Buildings;
  tool.PlayerManager = player;
  tool.CurrentBuilding = shipped;
  player->GetTransform().SetPosition({200.0f, 30.0f, 200.0f});
  const int stock = data->UserData.ListItemDatas[0].Amount;
  tool.LoadModelFor2D();
  const ModelTemplate& model = *catalogs.Buildings.BuildingDatas.back().ModelDefinition;
  for (int y = 0; y < SourceSize.y; ++y)
    for (int z = 0; z < SourceSize.z; ++z)
      for (int x = 0; x < SourceSize.x; ++x) {
        const Voxel source = At({SourceCorner.x + x, SourceCorner.y + y, SourceCorner.z + z});
        // The model is centred on a point one full model size from the player along x and z. With
        // sizeX 4 and sizeZ 2 that gives x 202 to 205 and z 201 to 202, clear of the player's own
        // cell at 200, 200.
        const Vector3Int at{200 + model.sizeX + x - model.sizeX / 2, 30 + y, 200 + model.sizeZ + z - model.sizeZ / 2};
        EXPECT_EQ(At(at).Type, source.Type) << x << " " << y << " " << z;
      }
  EXPECT_TRUE(data->UserData.ListAutoBuildingSavings.empty());
  EXPECT_EQ(data->UserData.ListItemDatas[0].Amount, stock);
}

}  // namespace
}  // namespace Stonemere
