/*
 * Checks that a voxel ray walk fetches a chunk once on entering it instead of once per cell. The
 * fixture owns the chunks and hands the walk a callback that counts its calls in the fixture, so
 * the count has to be reset before each further cast that is measured.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/VoxelRayWalk.h"

namespace Stonemere {
namespace {

// Chunks handed to the walk by a lookup that counts how often it is asked.
class VoxelRayWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(types.LoadText(R"({"Blocks": [{"Name": "Stone"}]})", "test blocks", error)) << error;
  }
  Chunk& ChunkAt(Vector3Int coord) {
    // The map makes a null slot for a new coordinate; filling it once means later calls return the
    // same chunk.
    auto& slot = chunks[std::tuple{coord.x, coord.y, coord.z}];
    if (!slot) slot = std::make_unique<Chunk>(coord);
    return *slot;
  }
  VoxelRayWalk::ChunkLookup Lookup() {
    return [this](Vector3Int coord) -> Chunk* {
      ++lookups;
      const auto it = chunks.find(std::tuple{coord.x, coord.y, coord.z});
      return it == chunks.end() ? nullptr : it->second.get();
    };
  }

  BlockTypeList types;
  std::map<std::tuple<int, int, int>, std::unique_ptr<Chunk>> chunks;
  int lookups = 0;
};

TEST_F(VoxelRayWalkTest, AsksForEachChunkOnlyAsTheRayEntersIt) {
  for (int x = -1; x <= 3; ++x) ChunkAt({x, 0, 0});
  const VoxelRayWalk walk(types);
  VoxelHit hit;
  EXPECT_FALSE(walk.Cast({0.5, 0.5, 0.5}, {1, 0, 0}, 40.0, 0, -1, Lookup(), hit));
  // The ray ends at x 40.5, inside chunk 2 (cells 32 to 47), so chunk 3 is never asked for.
  EXPECT_EQ(lookups, 3);  // chunks 0, 1 and 2 along 40 cells

  Voxel stone;
  stone.Type = std::uint16_t(types.Find("Stone"));
  stone.Opacity = 15;
  ChunkAt({2, 0, 0}).At(Chunk::Index(3, 0, 0)) = stone;  // cell (35, 0, 0)
  lookups = 0;
  ASSERT_TRUE(walk.Cast({0.5, 0.5, 0.5}, {1, 0, 0}, 40.0, 0, -1, Lookup(), hit));
  EXPECT_EQ(hit.Cell, (Vector3Int{35, 0, 0}));
  EXPECT_EQ(hit.HitChunk, &ChunkAt({2, 0, 0}));
  EXPECT_DOUBLE_EQ(hit.Point.x, 35.0);
  EXPECT_EQ(lookups, 3);
}

}  // namespace
}  // namespace Stonemere
