#include <gtest/gtest.h>

#include "platform/render/BlockVisualTable.h"
#include "platform/render/ChunkNeighbourhood.h"
#include "render/RandomNeighbourhood.h"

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

// A worker keeps one neighbourhood from chunk to chunk: each gather must leave no type of the
// last one behind, at the world's edge (missing neighbours) and after a coarsening alike.
TEST(ChunkNeighbourhoodTest, AReusedNeighbourhoodHoldsTheTypesOfTheLastGatherOnly) {
  BlockVisualTable table;
  BlockVisual cube;
  cube.Kind = BlockVisual::Shape::Cube;
  table.Set(Stone, cube);
  const std::vector<std::uint16_t> types = {Stone, Dirt, Water, Leaves};
  ChunkNeighbourhood reused;
  for (const std::uint32_t seed : {3u, 2u, 5u, 1u}) {  // mode 2 (seeds 2, 5) leaves neighbours out
    for (const int coarsen : {1, 2}) {
      const Testing::RandomNeighbourhood random(seed, types);
      ChunkNeighbourhood fresh;
      fresh.Gather(random.Around());
      reused.Gather(random.Around());
      if (coarsen > 1) {
        fresh.Coarsen(table, coarsen);
        reused.Coarsen(table, coarsen);
      }
      for (int y = -1; y <= Chunk::Size; ++y)
        for (int z = -1; z <= Chunk::Size; ++z)
          for (int x = -1; x <= Chunk::Size; ++x) {
            ASSERT_EQ(reused.TypeAt(x, y, z), fresh.TypeAt(x, y, z)) << "seed " << seed << " at " << x << "," << y << "," << z;
            if (Chunk::InBounds(x, y, z)) {
              ASSERT_EQ(reused.TypeAt(x, y, z), reused.Centre(x, y, z).Type) << "seed " << seed;
            }
          }
    }
  }
}

// The centre's voxels are shared with the world's chunk, not copied: an edit made after the
// gather (the world editing while a worker meshes) must not reach the neighbourhood, nor may
// coarsening reach the world's chunk.
TEST(ChunkNeighbourhoodTest, TheCentreStaysAsGatheredWhileTheWorldsChunkChangesAndCoarseningLeavesItAlone) {
  Chunk chunk({0, 0, 0});
  for (int x = 0; x < Chunk::Size; ++x) chunk.At(x, 0, 0).Type = Stone;
  std::array<const Chunk*, 27> around{};
  around[13] = &chunk;
  ChunkNeighbourhood input;
  input.Gather(around);
  chunk.At(3, 0, 0).Type = Dirt;
  chunk.At(0, 5, 0).Type = Water;
  EXPECT_EQ(input.Centre(3, 0, 0).Type, Stone);
  EXPECT_EQ(input.Centre(0, 5, 0).Type, Voxel::Empty);
  EXPECT_EQ(input.TypeAt(3, 0, 0), Stone);

  BlockVisualTable table;
  BlockVisual cube;
  cube.Kind = BlockVisual::Shape::Cube;
  table.Set(Stone, cube);
  input.Gather(around);
  input.Coarsen(table, 2);
  EXPECT_EQ(input.Centre(0, 1, 0).Type, Stone);  // the block's opaque cell fills it
  EXPECT_EQ(chunk.At(0, 1, 0).Type, Voxel::Empty);
  EXPECT_EQ(chunk.At(3, 0, 0).Type, Dirt);
}

}  // namespace
}  // namespace Stonemere
