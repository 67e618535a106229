/*
 * Checks how chunks share or own their voxel storage and how the block pool recycles it. A chunk
 * with a single value throughout owns no bytes until it is written to, and Compact returns it to
 * that state. The world tests then run queries, ray casts, decoding and edits, and watch IsUniform
 * to see which of them make a chunk take its own storage. The pool's counters and limit are
 * global, so the pool test measures against a baseline and restores the limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/voxel/Chunk.h"
#include "platform/voxel/ChunkCodec.h"
#include "platform/voxel/VoxelBlockPool.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {
namespace {

// The chunk is taken by const reference so that reading goes through the const accessor, which
// leaves shared storage shared.
bool AllAre(const Chunk& chunk, const Voxel& value) {
  return std::all_of(chunk.Voxels().begin(), chunk.Voxels().end(), [&](const Voxel& v) { return v == value; });
}

TEST(ChunkStorage, AUniformChunkSharesItsVoxelsUntilWrittenAndCompactsBack) {
  Chunk chunk({1, -2, 3});
  // The const view matters: the non-const At and Voxels hand out writable voxels and so give the
  // chunk its own storage, even if the caller only reads.
  const Chunk& readOnly = chunk;
  EXPECT_TRUE(chunk.IsUniform());
  EXPECT_EQ(chunk.OwnedBytes(), 0u);
  EXPECT_TRUE(readOnly.At(7, 15, 2).IsEmpty());
  EXPECT_TRUE(AllAre(readOnly, Voxel{}));
  EXPECT_TRUE(chunk.IsUniform());  // reading took no storage

  const Voxel stone{3, 15, 0, {10, 20, 30, 255}};
  chunk.At(4, 5, 6) = stone;
  EXPECT_FALSE(chunk.IsUniform());
  EXPECT_EQ(chunk.OwnedBytes(), sizeof(Chunk::VoxelArray));
  EXPECT_EQ(readOnly.At(Chunk::Index(4, 5, 6)), stone);
  EXPECT_TRUE(readOnly.At(4, 5, 7).IsEmpty());
  EXPECT_FALSE(chunk.Compact());  // two values: keeps its storage

  // A copy owns its own voxels; filling one with rock makes it uniform again.
  Chunk copy = chunk;
  // The copy was made before this fill, so the empty cell it still shows proves that the two do
  // not share storage.
  chunk.Voxels().fill(stone);
  EXPECT_TRUE(copy.At(4, 5, 7).IsEmpty());
  EXPECT_TRUE(chunk.Compact());
  EXPECT_EQ(chunk.OwnedBytes(), 0u);
  EXPECT_TRUE(AllAre(chunk, stone));
  copy = chunk;
  EXPECT_TRUE(copy.IsUniform());
  EXPECT_EQ(copy.Coord(), (Vector3Int{1, -2, 3}));
  // Both chunks are uniform and share the rock here, so this write must first give the copy a
  // block of its own.
  copy.At(0) = Voxel{};
  EXPECT_TRUE(AllAre(chunk, stone));  // writing the copy left the shared rock alone
}

TEST(ChunkStorage, ReleasedBlocksAreReusedUpToTheSpareLimit) {
  const std::size_t limit = VoxelBlockPool::SpareLimit();
  // Drops spares left by earlier work, so the spare count below is made up only of blocks released
  // here.
  VoxelBlockPool::ReleaseSpares();
  VoxelBlockPool::SetSpareLimit(2);
  // Chunks elsewhere may hold blocks already, so the counts are compared with this starting value
  // and not with zero.
  const std::size_t inUse = VoxelBlockPool::BlocksInUse();
  std::vector<VoxelBlockPool::Block*> blocks{VoxelBlockPool::Acquire(), VoxelBlockPool::Acquire(),
                                             VoxelBlockPool::Acquire()};
  EXPECT_EQ(VoxelBlockPool::BlocksInUse(), inUse + 3);
  for (VoxelBlockPool::Block* b : blocks) VoxelBlockPool::Release(b);
  EXPECT_EQ(VoxelBlockPool::BlocksInUse(), inUse);
  // Three blocks come back but the limit is 2, so the third is not kept as a spare.
  EXPECT_EQ(VoxelBlockPool::SpareBlocks(), 2u);
  VoxelBlockPool::Block* again = VoxelBlockPool::Acquire();
  // A spare is handed out again, so the address must be one of the three seen before.
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), again), blocks.end());
  VoxelBlockPool::Release(again);
  // Puts the global limit back for the tests that follow, then empties the spares that this test
  // left.
  VoxelBlockPool::SetSpareLimit(limit);
  VoxelBlockPool::ReleaseSpares();
  EXPECT_EQ(VoxelBlockPool::SpareBlocks(), 0u);
}

class UniformChunkWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.BlockTypes().LoadText(R"({"Blocks": [{"Name": "Stone"}, {"Name": "Leaves"}]})", "test blocks", error))
        << error;
    stone = world.BlockTypes().Find("Stone");
  }
  VoxelWorld world;
  int stone = 0;
};

TEST_F(UniformChunkWorldTest, QueriesAndCastsThroughSharedChunksTakeNoStorage) {
  // The reference stays in use through the calls below, to see whether any of them gives this
  // chunk storage.
  const Chunk& air = world.GetOrCreateChunk({0, 0, 0});
  VoxelHit hit;
  EXPECT_FALSE(world.RayCast({0.5, 8.5, 0.5}, {1, 0.1f, 0.7f}, hit, 40.0f));
  EXPECT_TRUE(world.GetVoxel({3.5, 3.5, 3.5}, true).IsEmpty());
  EXPECT_FALSE(world.IsSolid({3, 3, 3}));
  // Destroying an empty cell reports false and must not write, or the air chunk would lose its
  // shared storage.
  EXPECT_FALSE(world.VoxelDestroy({3.5, 3.5, 3.5}));
  EXPECT_TRUE(air.IsUniform());
  world.RequestVegetation({2.5, 2.5, 2.5}, world.BlockTypes().Find("Leaves"));
  EXPECT_FALSE(air.IsUniform());  // the plant was laid

  // A chunk of solid rock read from the world save stops rays and stays shared.
  Chunk rock({1, 0, 0});
  const Voxel stoneVoxel{std::uint16_t(stone), 15, 0, {255, 255, 255, 255}};
  rock.Voxels().fill(stoneVoxel);
  auto loaded = std::make_unique<Chunk>(Vector3Int{1, 0, 0});
  std::string error;
  // rock was filled but never compacted, so the uniform state checked below comes from decoding.
  // Encoding and decoding take the same block list.
  ASSERT_TRUE(ChunkCodec::Decode(ChunkCodec::Encode(rock, world.BlockTypes()), ChunkCodec::FormatVersion,
                                 world.BlockTypes(), *loaded, error))
      << error;
  EXPECT_TRUE(loaded->IsUniform());
  EXPECT_TRUE(loaded->HasContent);
  // The world takes ownership and loaded is empty afterwards, so the test goes on with the
  // returned reference.
  const Chunk& adopted = world.AdoptChunk(std::move(loaded));
  ASSERT_TRUE(world.RayCast({0.5, 8.5, 8.5}, {1, 0, 0}, hit, 40.0f));
  // Chunks are 16 cells wide, so chunk (1, 0, 0) starts at x 16. The ray leaves x 0.5 along +x and
  // meets the rock there after 15.5, well within its reach of 40.
  EXPECT_EQ(hit.Cell, (Vector3Int{16, 8, 8}));
  EXPECT_TRUE(world.IsSolid({20, 4, 4}));
  EXPECT_TRUE(adopted.IsUniform());
  EXPECT_TRUE(world.VoxelDestroy({16.5, 8.5, 8.5}));
  // Removing one cell makes the chunk take its own voxels. The neighbour at x 17 must still be
  // stone, so the shared value was copied to the other cells.
  EXPECT_FALSE(adopted.IsUniform());
  EXPECT_TRUE(world.GetVoxel(Vector3Int{16, 8, 8}).IsEmpty());
  EXPECT_EQ(world.GetVoxel(Vector3Int{17, 8, 8}).Type, stone);
}

}  // namespace
}  // namespace Stonemere
