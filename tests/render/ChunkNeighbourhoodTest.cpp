#include <gtest/gtest.h>

#include "platform/render/BlockVisualTable.h"
#include "platform/render/ChunkNeighbourhood.h"

namespace Stonemere {
namespace {

constexpr std::uint16_t Stone = 3, Dirt = 4, Leaves = 5, Grass = 6, Water = 7;

TEST(ChunkNeighbourhoodTest, CoarsenKeepsTheTopOpaqueCellOfEachBlockElseItsTopSeeThroughOne) {
  BlockVisualTable table;
  BlockVisual cube;
  cube.Kind = BlockVisual::Shape::Cube;
  table.Set(Stone, cube);
  table.Set(Dirt, cube);
  BlockVisual leaves = cube;
  leaves.Pass = MeshPass::Cutout;
  table.Set(Leaves, leaves);
  BlockVisual grass = cube;
  grass.Kind = BlockVisual::Shape::Cross;
  grass.Pass = MeshPass::Cutout;
  table.Set(Grass, grass);
  BlockVisual water = cube;
  water.Kind = BlockVisual::Shape::Water;
  water.Pass = MeshPass::Transparent;
  table.Set(Water, water);

  Chunk chunk({0, 0, 0});
  chunk.At(0, 0, 0).Type = Stone;  // block (0, 0, 0): stone below, dirt and leaves above
  chunk.At(1, 1, 0).Type = Dirt;
  chunk.At(0, 1, 1).Type = Leaves;
  chunk.At(3, 0, 0).Type = Leaves;  // block (2, 0, 0): leaves under a plant
  chunk.At(2, 1, 1).Type = Grass;
  chunk.At(4, 1, 0).Type = Grass;   // block (4, 0, 0): a plant alone
  chunk.At(7, 0, 7).Type = Water;   // block (6, 0, 6): water
  chunk.At(7, 0, 7).WaterLevel = 9;
  std::array<const Chunk*, 27> around{};
  around[13] = &chunk;
  ChunkNeighbourhood input;
  input.Gather(around);
  input.Coarsen(table);
  for (int y = 0; y < 2; ++y)
    for (int z = 0; z < 2; ++z)
      for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(input.Centre(x, y, z).Type, Dirt);
        EXPECT_EQ(input.Centre(2 + x, y, z).Type, Leaves);
        EXPECT_EQ(input.Centre(4 + x, y, z).Type, Voxel::Empty);
        EXPECT_EQ(input.Centre(6 + x, y, 6 + z).Type, Water);
        EXPECT_EQ(input.Centre(6 + x, y, 6 + z).WaterLevel, 9);
      }
  EXPECT_EQ(input.Centre(8, 0, 0).Type, Voxel::Empty);
  // In blocks of four the stone, dirt, leaves and plant above share one block.
  input.Gather(around);
  input.Coarsen(table, 4);
  for (int y = 0; y < 4; ++y)
    for (int z = 0; z < 4; ++z)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(input.Centre(x, y, z).Type, Dirt);
  EXPECT_EQ(input.Centre(5, 3, 1).Type, Voxel::Empty);  // only a plant
  EXPECT_EQ(input.Centre(4, 0, 4).Type, Water);
}

}  // namespace
}  // namespace Stonemere
