/*
 * Exercises the voxel world through its public calls: coordinate conversion, placing and
 * destroying, the queue of changed chunks, ray casts, damage and overlap tests. The fixture loads
 * four block types and gives each test its own world, so edits made by one test do not reach
 * another. Physics is reached through two optional callbacks on the world, which the tests replace
 * with stubs that record their arguments and give fixed answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {
namespace {

// A world with a few hand-made types: Stone (solid, layer 0), Glass (opacity 0), Water (layer 4).
class VoxelWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.BlockTypes().LoadText(R"({"Blocks": [
      {"Name": "Stone", "Resistance": 100, "Sounds": {"Place": "put", "Break": "crack"}},
      {"Name": "Glass", "Opacity": 0, "Resistance": 0},
      {"Name": "Water", "Render": "Water", "Opacity": 2, "WaterHeight": 15, "Layer": 4},
      {"Name": "Bedrock", "IsBedrock": true}
    ]})", "test blocks", error)) << error;
    stone = world.BlockTypes().Find("Stone");
    glass = world.BlockTypes().Find("Glass");
    water = world.BlockTypes().Find("Water");
    bedrock = world.BlockTypes().Find("Bedrock");
  }
  // Places at the cell's centre so that flooring gives back the same cell. A failed ASSERT here
  // leaves only this helper, and the calling test goes on.
  void Put(int x, int y, int z, int type) {
    ASSERT_TRUE(world.VoxelPlace({x + 0.5, y + 0.5, z + 0.5}, type, Color32{}));
  }

  VoxelWorld world;
  int stone = 0, glass = 0, water = 0, bedrock = 0;
};

TEST_F(VoxelWorldTest, CoordinatesFloorNegativesIntoTheRightChunkAndIndex) {
  EXPECT_EQ(VoxelWorld::CellOf({-0.5, 3.99, -16.0}), (Vector3Int{-1, 3, -16}));
  EXPECT_EQ(VoxelWorld::ChunkCoordOfCell({-1, 15, -16}), (Vector3Int{-1, 0, -1}));
  // Rounding has to go down: -17 / 16 truncated would give chunk -1, but the cell lies in chunk
  // -2, which spans -32 to -17.
  EXPECT_EQ(VoxelWorld::ChunkCoordOfCell({-17, 16, 31}), (Vector3Int{-2, 1, 1}));
  // The index is y * 256 + z * 16 + x with local coordinates 0 to 15, so x -1 wraps to 15 and z
  // -16 to 0.
  EXPECT_EQ(VoxelWorld::VoxelIndexOfCell({-1, 2, -16}), 2 * 256 + 0 * 16 + 15);
}

TEST_F(VoxelWorldTest, PlaceGetAndDestroyKeepTypeTintWaterAndPlayerChanges) {
  EXPECT_FALSE(world.IsLoaded({3, 4, 5}));
  std::vector<std::string> sounds;
  world.SoundRequested.Add([&](const std::string& id, Vector3d) { sounds.push_back(id); });
  // Flooring puts this position in cell (3, 4, -6), which belongs to chunk z -1.
  ASSERT_TRUE(world.VoxelPlace({3.2, 4.9, -5.1}, stone, Color32{9, 8, 7, 255}, 1.0f, 0, true));
  const Voxel v = world.GetVoxel(Vector3Int{3, 4, -6});
  EXPECT_EQ(v.Type, stone);
  EXPECT_EQ(v.Opacity, 15);
  EXPECT_EQ(v.Tint, (Color32{9, 8, 7, 255}));
  EXPECT_TRUE(world.IsSolid({3, 4, -6}));
  EXPECT_TRUE(world.GetChunk({0, 0, -1})->Modified);

  world.VoxelPlace({0.5, 0.5, 0.5}, water, Color32{}, 0.5f);
  // Half of Water's height of 15 is 7.5, and it is stored as 8.
  EXPECT_EQ(world.GetVoxel(Vector3Int{0, 0, 0}).WaterLevel, 8);
  EXPECT_FALSE(world.IsSolid({0, 0, 0}));
  EXPECT_FALSE(world.VoxelPlace({0, 0, 0}, 999, Color32{}));
  EXPECT_FALSE(world.VoxelPlace({0, 0, 0}, Voxel::Empty, Color32{}));

  EXPECT_TRUE(world.VoxelDestroy({3.5, 4.5, -5.5}, true));
  // The cell is already empty, so the second call reports failure and adds no second "crack" to
  // the sounds.
  EXPECT_FALSE(world.VoxelDestroy({3.5, 4.5, -5.5}, true));
  EXPECT_TRUE(world.GetVoxel(Vector3Int{3, 4, -6}).IsEmpty());
  EXPECT_EQ(sounds, (std::vector<std::string>{"put", "crack"}));
}

TEST_F(VoxelWorldTest, EditsQueueTheirChunkAndTheNeighboursTheyTouchOnce) {
  for (int cx = -1; cx <= 1; ++cx)
    for (int cy = -1; cy <= 1; ++cy)
      for (int cz = -1; cz <= 1; ++cz) world.GetOrCreateChunk({cx, cy, cz});
  // Empties the queue first, so that creating the 27 chunks cannot add to the count of changed
  // chunks below.
  world.TakeChangedChunks();
  const std::uint32_t before = world.GetChunk({-1, 0, 0})->Revision;
  std::vector<Vector3Int> events;
  world.ChunkChanged.Add([&](Vector3Int c) { events.push_back(c); });

  Put(0, 15, 7, stone);  // on the -x face and the +y face of chunk (0,0,0)
  Put(0, 15, 8, stone);  // same chunk and faces again: no second queue entry
  std::vector<Vector3Int> changed = world.TakeChangedChunks();
  auto has = [&](Vector3Int c) { return std::find(changed.begin(), changed.end(), c) != changed.end(); };
  EXPECT_EQ(changed.size(), 3u);
  EXPECT_TRUE(has({0, 0, 0}));
  EXPECT_TRUE(has({-1, 0, 0}));
  EXPECT_TRUE(has({0, 1, 0}));
  // Queue entries are merged but revisions are not: both blocks at x 0 touch this chunk, so its
  // revision rises by two.
  EXPECT_EQ(world.GetChunk({-1, 0, 0})->Revision, before + 2);
  EXPECT_FALSE(events.empty());

  Put(5, 5, 5, stone);  // inside: only its own chunk
  changed = world.TakeChangedChunks();
  EXPECT_EQ(changed, (std::vector<Vector3Int>{{0, 0, 0}}));

  world.RemoveChunk({1, 1, 1});
  EXPECT_EQ(world.TakeRemovedChunks(), (std::vector<Vector3Int>{{1, 1, 1}}));
  EXPECT_FALSE(world.ChunkExists({1, 1, 1}));
}

TEST_F(VoxelWorldTest, RayCastHitsTheEnteredFaceWithPointNormalAndDistance) {
  Put(5, 0, 0, stone);
  VoxelHit hit;
  ASSERT_TRUE(world.RayCast({0.5, 0.5, 0.5}, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.Cell, (Vector3Int{5, 0, 0}));
  EXPECT_EQ(hit.Normal, (Vector3{-1, 0, 0}));
  EXPECT_NEAR(hit.Distance, 4.5f, 1e-6);
  EXPECT_NEAR(hit.Point.x, 5.0, 1e-9);
  EXPECT_EQ(hit.VoxelCenter, (Vector3d{5.5, 0.5, 0.5}));
  EXPECT_EQ(hit.Type->Index, stone);
  EXPECT_EQ(hit.HitChunk, world.GetChunk({0, 0, 0}));
  EXPECT_EQ(hit.VoxelIndex, 5);

  // Every face, from the six directions, across chunk borders and negative coordinates.
  const struct {
    Vector3d Origin;
    Vector3 Dir;
    Vector3 Normal;
    // Measured to the face that is entered: from x -20.5 to the face at 5 is 25.5, and from 30.5
    // to the far face at 6 is 24.5.
    float Distance;
  } faces[] = {
      {{-20.5, 0.5, 0.5}, {1, 0, 0}, {-1, 0, 0}, 25.5f}, {{30.5, 0.5, 0.5}, {-1, 0, 0}, {1, 0, 0}, 24.5f},
      {{5.5, -20.5, 0.5}, {0, 1, 0}, {0, -1, 0}, 20.5f}, {{5.5, 30.5, 0.5}, {0, -1, 0}, {0, 1, 0}, 29.5f},
      {{5.5, 0.5, -20.5}, {0, 0, 1}, {0, 0, -1}, 20.5f}, {{5.5, 0.5, 30.5}, {0, 0, -1}, {0, 0, 1}, 29.5f},
  };
  for (const auto& f : faces) {
    ASSERT_TRUE(world.RayCast(f.Origin, f.Dir, hit, 50)) << f.Normal.x << f.Normal.y << f.Normal.z;
    EXPECT_EQ(hit.Cell, (Vector3Int{5, 0, 0}));
    EXPECT_EQ(hit.Normal, f.Normal);
    EXPECT_NEAR(hit.Distance, f.Distance, 1e-5);
  }
  EXPECT_FALSE(world.RayCast({0.5, 0.5, 0.5}, {1, 0, 0}, hit, 4.4f));  // out of reach
  // The earlier hit was still stored in this variable, so a miss has to clear it.
  EXPECT_FALSE(hit.IsHit());
  EXPECT_FALSE(world.RayCast({0.5, 0.5, 0.5}, {0, 0, 0}, hit, 10));
}

TEST_F(VoxelWorldTest, RayCastThroughEdgesAndCornersSkipsNoCell) {
  // A diagonal through the shared corner of (1,1,1): the cells next to the corner are visited.
  const struct {
    // The only block in each world. Blocks such as (1,0,0) merely touch the ray where it crosses
    // the edge, so a walk that stepped two axes at once would pass them by.
    Vector3Int Block;
    Vector3d Origin;
    Vector3 Dir;
  } cases[] = {
      {{1, 0, 0}, {0.0, 0.0, 0.5}, {1, 1, 0}},  // passes exactly through the edge x=1,y=1
      {{0, 1, 0}, {0.0, 0.0, 0.5}, {1, 1, 0}},
      {{1, 1, 0}, {0.0, 0.0, 0.5}, {1, 1, 0}},
      {{1, 1, 1}, {0.0, 0.0, 0.0}, {1, 1, 1}},  // through the corner (1,1,1)
      {{1, 0, 0}, {0.0, 0.0, 0.0}, {1, 1, 1}},
      {{-1, -1, 0}, {0.5, 0.5, 0.5}, {-1, -1, 0}},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps an earlier block from stopping the ray first.
    VoxelWorld fresh;
    std::string error;
    ASSERT_TRUE(fresh.BlockTypes().LoadText(R"({"Blocks": [{"Name": "Stone"}]})", "b", error));
    // The result is not checked here, but if type 3 could not be placed the cast below would find
    // nothing.
    fresh.VoxelPlace(VoxelWorld::CenterOf(c.Block), 3, Color32{});
    VoxelHit hit;
    EXPECT_TRUE(fresh.RayCast(c.Origin, c.Dir, hit, 10))
        << c.Block.x << "," << c.Block.y << "," << c.Block.z;
    EXPECT_EQ(hit.Cell, c.Block);
  }
}

TEST_F(VoxelWorldTest, RayCastFiltersByOpacityLayerAndStartsInsideAVoxel) {
  Put(2, 0, 0, glass);
  Put(3, 0, 0, water);
  Put(4, 0, 0, stone);
  VoxelHit hit;
  // The argument after the reach is the lowest opacity that counts. Zero accepts Glass; one passes
  // through it and stops at Water, whose opacity is 2.
  ASSERT_TRUE(world.RayCast({0.5, 0.5, 0.5}, {1, 0, 0}, hit, 10, 0));
  EXPECT_EQ(hit.Cell.x, 2);
  ASSERT_TRUE(world.RayCast({0.5, 0.5, 0.5}, {1, 0, 0}, hit, 10, 1));
  EXPECT_EQ(hit.Cell.x, 3);  // glass has opacity 0
  ASSERT_TRUE(world.RayCast({0.5, 0.5, 0.5}, {1, 0, 0}, hit, 10, 1, ColliderFilter::IgnorePlayer, ~(1 << 4)));
  EXPECT_EQ(hit.Cell.x, 4);  // water's layer masked out
  ASSERT_TRUE(world.RayCast({4.5, 0.5, 0.5}, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.Cell.x, 4);
  EXPECT_EQ(hit.Distance, 0.0f);
  // A ray that starts inside the block enters through no face, so the normal is zero.
  EXPECT_EQ(hit.Normal, (Vector3{0, 0, 0}));
}

TEST_F(VoxelWorldTest, ANearerColliderEndsTheCastWithoutAVoxel) {
  Put(6, 0, 0, stone);
  ColliderFilter seenFilter = ColliderFilter::AnyCollider;
  float seenLimit = 0.0f;
  float colliderAt = 3.0f;
  // The stub reports a collider whatever limit it is given, so the cast itself must compare the
  // distance with the voxel's.
  world.ColliderRayQuery = [&](Vector3d, Vector3, float maxDistance, ColliderFilter filter, int, float& distance,
                               Vector3& normal) {
    seenFilter = filter;
    seenLimit = maxDistance;
    distance = colliderAt;
    normal = {-1, 0, 0};
    return true;
  };
  VoxelHit hit;
  ASSERT_TRUE(world.RayCast({0.5, 0.5, 0.5}, {1, 0, 0}, hit, 20, 0, ColliderFilter::IgnorePlayer));
  EXPECT_EQ(seenFilter, ColliderFilter::IgnorePlayer);
  // The voxel's face at x 6 lies 5.5 from the start at 0.5, and that becomes the limit for the
  // collider query.
  EXPECT_FLOAT_EQ(seenLimit, 5.5f);  // only colliders before the voxel matter
  // The cast returned true for a collider, so callers need IsHit to tell a voxel from something
  // else in the way.
  EXPECT_FALSE(hit.IsHit());
  EXPECT_FLOAT_EQ(hit.Distance, 3.0f);
  EXPECT_NEAR(hit.Point.x, 3.5, 1e-9);
  colliderAt = 9.0f;  // behind the voxel: the voxel wins
  ASSERT_TRUE(world.RayCast({0.5, 0.5, 0.5}, {1, 0, 0}, hit, 20));
  EXPECT_EQ(hit.Cell.x, 6);
}

TEST_F(VoxelWorldTest, RayHitAccumulatesDamageUntilResistanceAndSparesBedrock) {
  Put(3, 0, 0, stone);
  Put(3, 1, 0, stone);
  Put(3, 0, 1, bedrock);
  // 60 damage stays below Stone's resistance of 100, so the block survives. The result counts the
  // voxels damaged.
  EXPECT_EQ(world.RayHit({0.5, 0.5, 0.5}, {1, 0, 0}, 60, 10, 0), 1);
  EXPECT_FLOAT_EQ(world.DamageOf({3, 0, 0}), 60.0f);
  EXPECT_EQ(world.GetVoxel(Vector3Int{3, 0, 0}).Type, stone);
  // The first block reaches 120 and breaks, while (3,1,0) takes its first 60. Bedrock at (3,0,1)
  // is just as near but is not counted, hence 2.
  EXPECT_EQ(world.RayHit({0.5, 0.5, 0.5}, {1, 0, 0}, 60, 10, 1), 2);  // the radius reaches (3,1,0)
  EXPECT_TRUE(world.GetVoxel(Vector3Int{3, 0, 0}).IsEmpty());
  // Breaking a block also drops its stored damage, so a new block in that cell does not start out
  // weakened.
  EXPECT_EQ(world.DamageOf({3, 0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(world.DamageOf({3, 1, 0}), 60.0f);
  EXPECT_EQ(world.GetVoxel(Vector3Int{3, 0, 1}).Type, bedrock);
  EXPECT_EQ(world.RayHit({0.5, 0.5, 0.5}, {0, -1, 0}, 60, 10, 0), 0);  // nothing below
}

TEST_F(VoxelWorldTest, OverlapTestAsksThePhysicsLayerForSolidBlocksOnly) {
  // With no overlap query set, nothing can overlap.
  EXPECT_FALSE(world.IsOverlappingColliders({1, 1, 1}, stone));
  Vector3d seenMin, seenMax;
  world.ColliderOverlapQuery = [&](Vector3d lo, Vector3d hi) {
    seenMin = lo;
    seenMax = hi;
    return lo.y < 2.0;
  };
  EXPECT_TRUE(world.IsOverlappingColliders({1.5, 1.2, -0.5}, stone));
  // The query gets the bounds of the whole cell, not the point: (1.5, 1.2, -0.5) lies in cell (1,
  // 1, -1).
  EXPECT_EQ(seenMin, (Vector3d{1, 1, -1}));
  EXPECT_EQ(seenMax, (Vector3d{2, 2, 0}));
  EXPECT_FALSE(world.IsOverlappingColliders({1.5, 5.2, -0.5}, stone));
  // Stone overlaps at this same position, so the answer differs only because Water is not solid.
  EXPECT_FALSE(world.IsOverlappingColliders({1.5, 1.2, -0.5}, water));
}

}  // namespace
}  // namespace Stonemere
