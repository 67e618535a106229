#include <gtest/gtest.h>

#include <deque>
#include <unordered_map>

#include "platform/engine/WorkerPool.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/voxel/CellKey.h"
#include "platform/voxel/VoxelWorld.h"
#include "render/MeshCounting.h"

namespace Stonemere {
namespace {

constexpr int Stone = 3;

// Stone drawn as a cube; every other type draws nothing.
std::shared_ptr<BlockVisualTable> StoneCubes() {
  auto table = std::make_shared<BlockVisualTable>();
  BlockVisual cube;
  cube.Kind = BlockVisual::Shape::Cube;
  table->Set(Stone, cube);
  return table;
}

class ChunkRendererTest : public ::testing::Test {
 protected:
  ChunkRendererTest() {
    BlockType stone;
    stone.Name = "Stone";
    EXPECT_EQ(world.BlockTypes().Add(stone), Stone);
    renderer.VerticalDistance = 1;
    // Each frame takes all there is, however slowly the machine runs the tests.
    renderer.FrameBudgetMs = 1.0e6f;
    renderer.SetWorld(&world);
    renderer.SetAppearance(StoneCubes(), std::make_shared<BlockTextureAtlas>());
    for (int x = 0; x < 32; ++x)
      for (int z = 0; z < 16; ++z) Put(x, 0, z);
  }
  void Put(int x, int y, int z) { world.VoxelPlace(VoxelWorld::CenterOf({x, y, z}), Stone, {255, 255, 255, 255}); }
  int Quads(Vector3Int chunk) const {
    const ChunkMesh* mesh = renderer.KeptMesh(chunk);
    return mesh ? Testing::FacesCovered(*mesh) : -1;
  }

  VoxelWorld world;
  ChunkRenderer renderer;
};

TEST_F(ChunkRendererTest, ChunksAreMeshedAndReportedRenderedHeadlessly) {
  std::vector<Vector3Int> reported;
  renderer.ChunkRendered.Add([&](Vector3Int c) { reported.push_back(c); });
  renderer.Refresh();
  EXPECT_TRUE(renderer.IsRendered({0, 0, 0}));
  EXPECT_TRUE(renderer.IsRendered({1, 0, 0}));
  EXPECT_TRUE(world.ChunkIsRendered({0, 0, 0}));
  EXPECT_EQ(reported.size(), 2u);
  // A 32 × 16 slab: top and bottom of every cell, plus the rim (the shared border is culled).
  EXPECT_EQ(Quads({0, 0, 0}) + Quads({1, 0, 0}), 2 * 32 * 16 + 2 * (32 + 16));
}

TEST_F(ChunkRendererTest, DrawsAsFarAsTheWorldsViewDistanceAndFollowsALaterChange) {
  Put(40, 0, 0);  // chunk 2, already loaded when the distance grows to reach it
  world.SetViewDistance(1);
  renderer.Refresh();
  EXPECT_TRUE(renderer.IsRendered({1, 0, 0}));
  EXPECT_FALSE(renderer.IsRendered({2, 0, 0}));
  world.SetViewDistance(2);
  renderer.Refresh();
  EXPECT_TRUE(renderer.IsRendered({2, 0, 0}));
}

TEST_F(ChunkRendererTest, ABurstOfChangesStartsNoMoreJobsThanMayBeInFlight) {
  // Two slabs more make four chunks with faces; only two jobs may be out at a time.
  for (int x = 0; x < 32; ++x)
    for (int z = 16; z < 32; ++z) Put(x, 0, z);
  renderer.MaxMeshesInFlight = 2;
  std::deque<ChunkRenderer::Job> queued;
  renderer.SetJobRunner([&](ChunkRenderer::Job job, double) { queued.push_back(std::move(job)); });
  int rendered = 0;
  for (int frame = 0; frame < 4 && rendered < 4; ++frame) {
    renderer.Refresh();
    EXPECT_LE(renderer.PendingJobs(), 2);
    EXPECT_LE(queued.size(), 2u);
    std::vector<std::function<void()>> completions;
    for (auto& job : queued) completions.push_back(job());
    queued.clear();
    for (auto& done : completions) done();
    rendered = 0;
    for (Vector3Int c : {Vector3Int{0, 0, 0}, Vector3Int{1, 0, 0}, Vector3Int{0, 0, 1}, Vector3Int{1, 0, 1}})
      rendered += renderer.IsRendered(c);
  }
  renderer.Refresh();
  EXPECT_EQ(rendered, 4);
  EXPECT_EQ(Quads({0, 0, 1}) + Quads({1, 0, 1}), Quads({0, 0, 0}) + Quads({1, 0, 0}));
}

TEST_F(ChunkRendererTest, KeptMeshesHoldNoSpareCapacity) {
  renderer.Refresh();
  for (Vector3Int c : {Vector3Int{0, 0, 0}, Vector3Int{1, 0, 0}}) {
    const ChunkMesh* mesh = renderer.KeptMesh(c);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->QuadCount(), 0);
    for (const auto& pass : mesh->Passes) EXPECT_EQ(pass.capacity(), pass.size());
  }
}

TEST_F(ChunkRendererTest, AChangeReMeshesItsChunkAndOnlyTheTouchedNeighbours) {
  renderer.Refresh();
  const int before = Quads({0, 0, 0});
  Put(5, 1, 5);
  renderer.Refresh();
  EXPECT_EQ(renderer.Stats().MeshesStarted, 1);
  EXPECT_EQ(Quads({0, 0, 0}), before + 5 - 1);  // the new cube, minus the floor face under it
  // On the border the neighbour's occlusion changes too, so it is meshed again.
  const auto before1 = Testing::OcclusionByCorner(renderer.KeptMesh({1, 0, 0})->Of(MeshPass::Opaque));
  const int facesBefore1 = Quads({1, 0, 0});
  Put(15, 1, 5);
  renderer.Refresh();
  EXPECT_EQ(renderer.Stats().MeshesStarted, 2);
  EXPECT_EQ(Quads({1, 0, 0}), facesBefore1);
  const auto after1 = Testing::OcclusionByCorner(renderer.KeptMesh({1, 0, 0})->Of(MeshPass::Opaque));
  int darker = 0;
  for (const auto& [corner, ao] : after1) darker += ao < 3 && (!before1.count(corner) || before1.at(corner) == 3);
  EXPECT_EQ(darker, 2);  // the two floor corners on the border beside the new block
  world.VoxelDestroy(VoxelWorld::CenterOf({5, 1, 5}));
  world.VoxelDestroy(VoxelWorld::CenterOf({15, 1, 5}));
  renderer.Refresh();
  EXPECT_EQ(Quads({0, 0, 0}), before);
}

TEST_F(ChunkRendererTest, MeshingOnWorkersNeverHoldsUpTheFrame) {
  std::deque<ChunkRenderer::Job> queued;
  renderer.SetJobRunner([&](ChunkRenderer::Job job, double) { queued.push_back(std::move(job)); });
  renderer.Refresh();
  EXPECT_EQ(queued.size(), 2u);
  EXPECT_FALSE(renderer.IsRendered({0, 0, 0}));
  EXPECT_EQ(renderer.PendingJobs(), 2);
  renderer.Refresh();  // nothing finished yet: the frame goes on, nothing is started twice
  EXPECT_EQ(queued.size(), 2u);
  // A change while a job is out: the result still lands, and the chunk is meshed once more.
  Put(5, 1, 5);
  std::vector<std::function<void()>> completions;
  for (auto& job : queued) completions.push_back(job());
  queued.clear();
  for (auto& done : completions) done();
  renderer.Refresh();
  EXPECT_TRUE(renderer.IsRendered({0, 0, 0}));
  ASSERT_EQ(queued.size(), 1u);
  queued.front()()();
  renderer.Refresh();
  EXPECT_EQ(renderer.PendingJobs(), 0);
  EXPECT_EQ(Quads({0, 0, 0}), 2 * 16 * 16 + 16 * 3 + 4);
}

TEST_F(ChunkRendererTest, WorkerThreadsMeshWhileTheWorldChanges) {
  WorkerPool pool(2);
  renderer.SetJobRunner([&](ChunkRenderer::Job job, double priority) { pool.Submit(std::move(job), priority); });
  renderer.Refresh();
  // The world keeps changing while the workers hold their copies.
  for (int x = 0; x < 16; ++x) Put(x, 1, 8);
  pool.WaitUntilIdle();
  pool.DrainCompleted(100);
  renderer.Refresh();  // takes the first meshes, starts the changed chunk again
  pool.WaitUntilIdle();
  pool.DrainCompleted(100);
  renderer.Refresh();
  EXPECT_TRUE(renderer.IsRendered({0, 0, 0}));
  EXPECT_TRUE(renderer.IsRendered({1, 0, 0}));
  EXPECT_EQ(renderer.PendingJobs(), 0);
  // The slab with its rim, plus the row: its tops, both long sides and two ends, minus the
  // slab tops it covers.
  EXPECT_EQ(Quads({0, 0, 0}), 2 * 16 * 16 + 3 * 16 + 16 * 3 + 2 - 16);
}

// A camera at `position` looking along +z, 60° both ways.
FrameView ViewFrom(Vector3 position) {
  FrameView view;
  view.CameraPosition = position;
  view.ViewProjection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 1000.0f) * Matrix4x4::View(position, Quaternion::Identity());
  return view;
}

TEST_F(ChunkRendererTest, OnlyChunksTouchingTheViewFrustumAreDrawn) {
  Put(8, 8, 40);   // chunk (0, 0, 2), straight ahead
  Put(8, 8, -24);  // (0, 0, -2), behind
  Put(20, 8, 20);  // (1, 0, 1): its centre is outside the view, its near left part inside
  Put(40, 8, 20);  // (2, 0, 1), beside the view
  renderer.Focus = {8, 8, 8};
  renderer.Refresh();
  ASSERT_TRUE(renderer.IsRendered({1, 0, 1}));
  renderer.SelectVisible(ViewFrom({8, 8, 8}));
  EXPECT_TRUE(renderer.IsSelected({0, 0, 2}));
  EXPECT_FALSE(renderer.IsSelected({0, 0, -2}));
  EXPECT_TRUE(renderer.IsSelected({1, 0, 1}));
  EXPECT_FALSE(renderer.IsSelected({2, 0, 1}));
  auto quads = [&](Vector3Int c) { return renderer.KeptMesh(c)->QuadCount(); };
  EXPECT_EQ(renderer.Stats().QuadsDrawn, quads({0, 0, 0}) + quads({0, 0, 2}) + quads({1, 0, 1}));
  // Turned around, behind is ahead.
  FrameView back = ViewFrom({8, 8, 8});
  back.ViewProjection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 1000.0f) *
                        Matrix4x4::View({8, 8, 8}, Quaternion::Euler(0.0f, 180.0f, 0.0f));
  renderer.SelectVisible(back);
  EXPECT_TRUE(renderer.IsSelected({0, 0, -2}));
  EXPECT_FALSE(renderer.IsSelected({0, 0, 2}));
}

TEST_F(ChunkRendererTest, AChunkClosedInByOpaqueNeighbourLayersIsDrawnOnlyFromInside) {
  // A cube in chunk (0, 1, 0), walled in by the facing layers of its six neighbours.
  Put(8, 24, 8);
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) {
      Put(a, 15, b);
      Put(a, 32, b);
      Put(a, 16 + b, -1);
      Put(a, 16 + b, 16);
      Put(-1, 16 + a, b);
      Put(16, 16 + a, b);
    }
  renderer.Focus = {8, 24, 8};
  renderer.Refresh();
  ASSERT_TRUE(renderer.IsRendered({0, 1, 0}));
  renderer.SelectVisible(ViewFrom({8, 24, -30}));
  EXPECT_FALSE(renderer.IsSelected({0, 1, 0}));
  EXPECT_TRUE(renderer.IsSelected({0, 1, -1}));
  renderer.SelectVisible(ViewFrom({8, 24, 2}));  // inside
  EXPECT_TRUE(renderer.IsSelected({0, 1, 0}));
  renderer.SelectVisible(ViewFrom({8, 24, -0.5f}));  // inside the wall, the near plane cuts into it
  EXPECT_TRUE(renderer.IsSelected({0, 1, 0}));
  // A gap in the far wall cannot be seen through from this side; one in the near wall can.
  world.VoxelDestroy(VoxelWorld::CenterOf({5, 20, 16}));
  renderer.Refresh();
  renderer.SelectVisible(ViewFrom({8, 24, -30}));
  EXPECT_FALSE(renderer.IsSelected({0, 1, 0}));
  world.VoxelDestroy(VoxelWorld::CenterOf({5, 20, -1}));
  renderer.Refresh();
  renderer.SelectVisible(ViewFrom({8, 24, -30}));
  EXPECT_TRUE(renderer.IsSelected({0, 1, 0}));
}

TEST_F(ChunkRendererTest, ACaveUnderSolidGroundIsDrawnOnlyOnceAShaftOpensIt) {
  renderer.VerticalDistance = 2;
  // Chunk (0, -1, 0) solid but for a pocket open to its floor, so its floor layer is no wall;
  // a cube in the open chunk under it.
  for (int y = -16; y < 0; ++y)
    for (int z = 0; z < 16; ++z)
      for (int x = 0; x < 16; ++x)
        if (!(x == 8 && z == 8 && y < -8)) Put(x, y, z);
  Put(4, -24, 4);
  renderer.Focus = {8, 8, 8};
  renderer.Refresh();
  ASSERT_TRUE(renderer.IsRendered({0, -2, 0}));
  FrameView down = ViewFrom({8, 8, 8});
  down.ViewProjection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 1000.0f) *
                        Matrix4x4::View({8, 8, 8}, Quaternion::Euler(90.0f, 0.0f, 0.0f));
  renderer.SelectVisible(down);
  EXPECT_FALSE(renderer.IsSelected({0, -2, 0}));
  // The shaft reaches the top of the chunk: the cave can be seen through it.
  for (int y = -8; y < 0; ++y) world.VoxelDestroy(VoxelWorld::CenterOf({8, y, 8}));
  renderer.Refresh();
  renderer.SelectVisible(down);
  EXPECT_TRUE(renderer.IsSelected({0, -2, 0}));
}

TEST_F(ChunkRendererTest, FarChunksGetTheCoarseMeshAndTheFullOneWhenTheCameraComesNear) {
  renderer.CoarseDistance = 20.0f;
  renderer.CoarserDistance = 0.0f;
  Put(41, 9, 9);  // one cube in chunk (2, 0, 0), 32 blocks away
  renderer.Focus = {8, 8, 8};
  renderer.Refresh();
  auto cubeSize = [&](Vector3Int chunk) {
    // The extent along x of the faces above the slab, in voxels.
    int low = 9999, high = 0;
    for (const ChunkCorner& v : Testing::Corners(renderer.KeptMesh(chunk)->Of(MeshPass::Opaque)))
      if (v.Y() > 16) {
        low = std::min(low, v.X());
        high = std::max(high, v.X());
      }
    return (high - low) / 16;
  };
  EXPECT_EQ(cubeSize({2, 0, 0}), 2);  // widened to its 2 × 2 × 2 block
  EXPECT_EQ(Quads({1, 0, 0}), 2 * 16 * 16 + 16 * 3);  // 16 away: in full, slab and rim
  renderer.Focus = {40, 8, 8};
  renderer.Refresh();
  EXPECT_EQ(cubeSize({2, 0, 0}), 1);
  // Further still: 4 × 4 × 4 blocks.
  renderer.CoarseDistance = 8.0f;
  renderer.CoarserDistance = 20.0f;
  renderer.Focus = {8, 8, 8};
  renderer.Refresh();
  EXPECT_EQ(cubeSize({2, 0, 0}), 4);
}

TEST_F(ChunkRendererTest, AFramesIntakeIsLimitedByItsTimeBudgetNotByACount) {
  // Forty chunks with faces: a frame with time to spare meshes them all, and a frame without
  // any still gets one further.
  for (int x = 0; x < 128; ++x)
    for (int z = 0; z < 80; ++z) Put(x, 0, z);
  renderer.Refresh();
  int rendered = 0;
  for (int x = 0; x < 8; ++x)
    for (int z = 0; z < 5; ++z) rendered += renderer.IsRendered({x, 0, z});
  EXPECT_EQ(rendered, 40);
  EXPECT_TRUE(renderer.Idle());

  for (int x = 0; x < 128; ++x) Put(x, 1, 40);  // a row over eight chunks
  renderer.FrameBudgetMs = 0.0f;
  renderer.FrameShare = 0.0f;
  for (int frame = 1; frame <= 8; ++frame) {
    renderer.Refresh();
    EXPECT_EQ(renderer.Stats().MeshesStarted, 1) << "frame " << frame;
  }
  EXPECT_TRUE(renderer.Idle());
}

// Chunks of one voxel throughout, looked up from a map of their own.
class UniformChunksTest : public ::testing::Test {
 protected:
  UniformChunksTest() {
    renderer.LookupViewDistance = 1;
    renderer.VerticalDistance = 2;
    renderer.FrameBudgetMs = 1.0e6f;
    renderer.SetChunkLookup([this](Vector3Int c) -> const Chunk* {
      auto it = chunks.find(PackCell(c));
      return it == chunks.end() ? nullptr : it->second.get();
    });
    renderer.SetAppearance(StoneCubes(), std::make_shared<BlockTextureAtlas>());
    renderer.SetJobRunner([this](ChunkRenderer::Job job, double) { queued.push_back(std::move(job)); });
  }
  Chunk& Add(Vector3Int coord, bool solid) {
    auto chunk = std::make_unique<Chunk>(coord);
    if (solid) {
      Voxel stone;
      stone.Type = Stone;
      stone.Opacity = 15;
      chunk->Voxels().fill(stone);
      chunk->Compact();
    }
    return *(chunks[PackCell(coord)] = std::move(chunk));
  }
  void RunJobs() {
    std::vector<std::function<void()>> completions;
    for (auto& job : queued) completions.push_back(job());
    queued.clear();
    for (auto& done : completions) done();
    renderer.Refresh();
  }

  std::unordered_map<std::uint64_t, std::unique_ptr<Chunk>> chunks;
  std::deque<ChunkRenderer::Job> queued;
  ChunkRenderer renderer;
};

TEST_F(UniformChunksTest, AirAndWalledInSolidChunksGetTheirEmptyMeshWithoutAJob) {
  // A 3 × 3 × 3 block of solid chunks with air above: only the centre is walled in.
  for (int y = -1; y <= 1; ++y)
    for (int z = -1; z <= 1; ++z)
      for (int x = -1; x <= 1; ++x) ASSERT_TRUE(Add({x, y, z}, true).IsUniform());
  Add({0, 2, 0}, false);
  renderer.Refresh();
  EXPECT_EQ(queued.size(), 26u) << "the shell of solid chunks has faces towards nothing";
  for (Vector3Int c : {Vector3Int{0, 0, 0}, Vector3Int{0, 2, 0}}) {
    EXPECT_TRUE(renderer.IsRendered(c));
    ASSERT_NE(renderer.KeptMesh(c), nullptr);
    EXPECT_EQ(renderer.KeptMesh(c)->QuadCount(), 0);
  }
  EXPECT_EQ(renderer.KeptMesh({0, 0, 0})->OpaqueSides, 0x3F);
  RunJobs();
  EXPECT_TRUE(renderer.Idle());

  // One cell of air in the wall's layer against the centre: the centre shows one face there.
  Chunk& east = *chunks[PackCell({1, 0, 0})];
  east.At(0, 5, 7) = Voxel{};
  ++east.Revision;
  renderer.MarkChunkChanged(east.Coord());
  renderer.Refresh();
  EXPECT_FALSE(queued.empty());
  RunJobs();
  EXPECT_EQ(Testing::FacesCovered(*renderer.KeptMesh({0, 0, 0})), 1);
}

}  // namespace
}  // namespace Stonemere
