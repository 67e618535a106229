/*
 * Checks how a ToolModel turns a region of the world into a ghost model and builds models back in
 * real blocks. Corners 0 and 1 bound the region that Capture and StartCreate read; corner 2 is the
 * mark that LoadModelFromMy and LoadModelFromOther build from, and Range limits the layers they
 * place. The fixture puts blocks into an in-memory world, runs the tool, then compares the model's
 * cells, the voxels at the mark or the captured log lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "building/ToolModel.h"
#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/voxel/MemoryWorldStore.h"
#include "platform/voxel/VoxUtils.h"
#include "platform/voxel/VoxelWorld.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

// Matches only the start of a line, for messages whose ending, such as the reason a file was
// refused, is not fixed by the test.
bool LogStarts(const LogCapture& log, LogLevel level, const std::string& start) {
  for (const LogLine& line : log.Lines())
    if (line.Level == level && line.Text.starts_with(start)) return true;
  return false;
}

// The capture tool over a world of empty chunks with the content's block types.
class ToolModelTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    world = &Create("World").AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(world->BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    world->SetStore(std::make_unique<MemoryWorldStore>());
    tool = &Create("ToolModel").AddComponent<ToolModel>();
    tool->Environment = world;
    third = &Create("DiamondThree");
    third->SetActive(false);
    tool->DiamondThree = third;
  }

  int Type(const char* name) const { return world->BlockTypes().Find(name); }
  // Half a cell is added to aim at the voxel's centre, which keeps negative cells clear of
  // rounding at an edge: cell -3 becomes -2.5, which lies in the voxel from -3 to -2.
  void Put(Vector3Int cell, const char* block, Color32 tint = {255, 255, 255, 255}) {
    world->VoxelPlace({cell.x + 0.5, cell.y + 0.5, cell.z + 0.5}, Type(block), tint);
  }
  // Returns the block type at the cell; the tests compare it with 0 for an empty one.
  int At(Vector3Int cell) { return world->GetVoxel(Vector3d{cell.x + 0.5, cell.y + 0.5, cell.z + 0.5}, true).Type; }
  // Corners are handed over as voxel centres, as the corner keys do.
  void Corners(Vector3Int first, Vector3Int second) {
    tool->SetCorner(0, {first.x + 0.5f, first.y + 0.5f, first.z + 0.5f});
    tool->SetCorner(1, {second.x + 0.5f, second.y + 0.5f, second.z + 0.5f});
  }

  VoxelWorld* world = nullptr;
  ToolModel* tool = nullptr;
  GameObject* third = nullptr;
};

TEST_F(ToolModelTest, ARegionWithoutBlocksOrWithoutExtentCapturesNoCellsButKeepsItsSizes) {
  // This row runs through the planes of the equal x and equal y cases and through the equal
  // corners, so those capture nothing for lack of extent, not for lack of blocks.
  for (int x = 0; x < 4; ++x) Put({x, 5, 0}, "Stone");
  // A size is the plain distance between the corners: x from 0 to 4 gives 4, and equal values give
  // 0. Swapping the corners must not change it or make it negative.
  const struct {
    const char* name;
    Vector3Int first, second, sizes;
  } cases[] = {
      {"equal x", {2, 5, 0}, {2, 8, 3}, {0, 3, 3}},
      {"equal y", {0, 5, 0}, {4, 5, 3}, {4, 0, 3}},
      {"equal z", {0, 5, 1}, {4, 8, 1}, {4, 3, 0}},
      {"equal corners", {1, 5, 0}, {1, 5, 0}, {0, 0, 0}},
      {"only air", {0, 20, 0}, {3, 22, 4}, {3, 2, 4}},
      {"only air, corners swapped", {3, 22, 4}, {0, 20, 0}, {3, 2, 4}},
  };
  for (const auto& c : cases) {
    Corners(c.first, c.second);
    const std::shared_ptr<ModelTemplate> model = tool->Capture();
    EXPECT_TRUE(model->Cells.empty()) << c.name;
    EXPECT_EQ((Vector3Int{model->sizeX, model->sizeY, model->sizeZ}), c.sizes) << c.name;
  }
}

// The far corner's voxel is outside the region; corners left of zero start in the voxel they
// lie in; blocks without a ghost type are left out with a message.
TEST_F(ToolModelTest, ACaptureHoldsTheGhostOfEachBlockInBuildOrderWithItsTint) {
  // The region starts at (-3, 10, -2), which is subtracted from each block's cell to get its place
  // in the model. The blocks are put down out of build order on purpose: the bricks go in before
  // the planks but must come out after them.
  Put({-3, 10, -2}, "Stone");
  Put({-2, 10, -2}, "Water");
  Put({0, 11, 0}, "Bricks", {10, 20, 30, 255});
  Put({-1, 10, -1}, "Oak Planks");
  Put({1, 10, 0}, "Stone");   // beyond the second corner's x
  Put({-3, 12, -2}, "Stone");  // above the region
  LogCapture log;
  Corners({-3, 10, -2}, {1, 12, 1});
  tool->StartCreate();
  ASSERT_TRUE(tool->ModelDefinition);
  const ModelTemplate& model = *tool->ModelDefinition;
  EXPECT_EQ((Vector3Int{model.sizeX, model.sizeY, model.sizeZ}), (Vector3Int{4, 2, 3}));
  ASSERT_EQ(model.Cells.size(), 3u);
  // The index is x + 4 * (z + 3 * y). The planks at (-1, 10, -1) are at (2, 0, 1) in the model,
  // giving 6; the bricks at (0, 11, 0) are at (3, 1, 2), giving 23.
  const struct {
    int index;
    const char* type;
    Color32 tint;
  } expected[] = {{0, "Stone Trans", {255, 255, 255, 255}},
                  {2 + 4 * 1, "Oak Planks Trans", {255, 255, 255, 255}},
                  {3 + 4 * (2 + 3 * 1), "Bricks Trans", {10, 20, 30, 255}}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(model.Cells[i].voxelIndex, expected[i].index) << i;
    EXPECT_EQ(model.Cells[i].Type, Type(expected[i].type)) << i;
    EXPECT_EQ(model.Cells[i].TypeName, expected[i].type) << i;
    EXPECT_EQ(model.Cells[i].finalColor, expected[i].tint) << i;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Capture: the block \"Water\" has no ghost type to build from; its cells are left out"));
}

TEST_F(ToolModelTest, TheModelIsRebuiltInRealBlocksAtTheThirdMarkForTheLayersOfTheRange) {
  auto model = ToolModel::CreateAsset({}, {1, 3, 1});
  // In a model one cell wide and deep the voxel index is the layer itself, so y serves as both.
  for (int y = 0; y < 3; ++y) model->Cells.push_back({y, Type("Stone Trans"), "Stone Trans", {255, 255, 255, 255}});
  tool->ModelDefinition = model;
  // The lower bound is included and the upper one is not: 1 to 2 builds layer 1 alone, and -4 to 1
  // builds layer 0 alone. Equal or reversed bounds build nothing, also when both have the same
  // whole part, as 2.7 and 2.2 do.
  const struct {
    float from, to;
    std::vector<bool> layers;
  } cases[] = {{0, 256, {true, true, true}}, {1, 2, {false, true, false}}, {-4, 1, {true, false, false}},
               {2, 2, {false, false, false}}, {3, 1, {false, false, false}}, {2.7f, 2.2f, {false, false, false}}};
  int column = 0;
  for (const auto& c : cases) {
    tool->Range = {c.from, c.to};
    // Each case gets its own column four cells further along x, so blocks from an earlier case
    // cannot pass for its result. The mark lies in cell y 30, where layer 0 goes.
    tool->SetCorner(2, {column * 4.0f + 0.5f, 30.5f, 0.5f});
    tool->LoadModelFromMy();
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(At({column * 4, 30 + y, 0}), c.layers[std::size_t(y)] ? Type("Stone") : 0)
          << "range " << c.from << ".." << c.to << ", layer " << y;
    ++column;
  }
}

TEST_F(ToolModelTest, TheTestVolumeIsRebuiltBesideTheThirdMarkOrRefusedWithTheFileNamed) {
  Testing::TempFolder folder("toolmodel");
  tool->DataFolder = folder.Path();
  tool->TestVolumeBlock = "Stone";
  tool->SetCorner(2, {10.5f, 20.5f, 10.5f});
  LogCapture log;
  // The file does not exist yet, so this first load has to end in a warning that names the full
  // path.
  tool->LoadModelFromOther();
  const std::filesystem::path file = folder.Path() / "Test/mutoufangzi.vox.bytes";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Load"));
  EXPECT_TRUE(LogStarts(log, LogLevel::Warning, "The test volume " + file.string() + " cannot be used: "));

  // The four bytes start at zero, which is empty. One voxel is filled on layer 0 and one on layer
  // 1, so that the range below can tell them apart.
  FastVolume volume{2, 2, 1, std::vector<std::uint8_t>(4)};
  volume.At(1, 0, 0) = 7;
  volume.At(0, 1, 0) = 1;
  std::filesystem::create_directories(file.parent_path());
  const std::vector<std::uint8_t> bytes = VoxUtils::SaveFastVolume(volume);
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(file, bytes.data(), bytes.size(), error)) << error;
  // The mark is in cell (10, 20, 10) and the volume starts three cells further along x and z.
  // Voxel (0, 1, 0) therefore lands at (13, 21, 13), while (1, 0, 0) would land at (14, 20, 13)
  // but lies below layer 1.
  tool->Range = {1, 5};
  tool->LoadModelFromOther();
  EXPECT_EQ(At({14, 20, 13}), 0) << "layer 0 is below the range";
  EXPECT_EQ(At({13, 21, 13}), Type("Stone"));
  // This cell is within the range, but its voxel in the volume is zero, so no block is placed.
  EXPECT_EQ(At({14, 21, 13}), 0);
}

}  // namespace
}  // namespace Stonemere
