#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/render/ChunkMesher.h"
#include "render/MeshCounting.h"
#include "render/RandomNeighbourhood.h"

namespace Stonemere {
namespace {

enum : std::uint16_t { Stone = 3, Leaves = 4, Glass = 5, Water = 6, Grass = 7 };

BlockVisualTable MakeTable() {
  BlockVisualTable table;
  BlockVisual stone;
  stone.Kind = BlockVisual::Shape::Cube;
  for (int f = 0; f < CubeFaceCount; ++f) stone.Layers[std::size_t(f)] = std::uint16_t(10 + f);
  table.Set(Stone, stone);
  BlockVisual leaves = stone;
  leaves.Pass = MeshPass::Cutout;
  table.Set(Leaves, leaves);
  BlockVisual glass = stone;
  glass.Pass = MeshPass::Transparent;
  glass.Tint = {200, 220, 255, 128};
  table.Set(Glass, glass);
  BlockVisual water = stone;
  water.Kind = BlockVisual::Shape::Water;
  water.Pass = MeshPass::Transparent;
  table.Set(Water, water);
  BlockVisual grass = stone;
  grass.Kind = BlockVisual::Shape::Cross;
  grass.Pass = MeshPass::Cutout;
  table.Set(Grass, grass);
  return table;
}

Voxel Block(std::uint16_t type, std::uint8_t water = 0) {
  Voxel v;
  v.Type = type;
  v.WaterLevel = water;
  return v;
}

// A centre chunk with optional neighbours, meshed on demand.
struct World {
  std::map<std::tuple<int, int, int>, std::unique_ptr<Chunk>> Chunks;
  Chunk& At(Vector3Int c) {
    auto& slot = Chunks[{c.x, c.y, c.z}];
    if (!slot) slot = std::make_unique<Chunk>(c);
    return *slot;
  }
  void Set(int x, int y, int z, Voxel v) {  // cells relative to the centre chunk
    auto floorDiv = [](int a) { return a >= 0 ? a / 16 : -((-a + 15) / 16); };
    const Vector3Int c{floorDiv(x), floorDiv(y), floorDiv(z)};
    At(c).At(x - c.x * 16, y - c.y * 16, z - c.z * 16) = v;
  }
  ChunkMesh Mesh(const BlockVisualTable& table, int coarsen = 1) {
    At({0, 0, 0});
    std::array<const Chunk*, 27> around{};
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          auto it = Chunks.find({dx, dy, dz});
          around[std::size_t((dy + 1) * 9 + (dz + 1) * 3 + (dx + 1))] = it == Chunks.end() ? nullptr : it->second.get();
        }
    ChunkNeighbourhood input;
    input.Gather(around);
    if (coarsen > 1) input.Coarsen(table, coarsen);
    ChunkMesh mesh;
    ChunkMesher().Mesh(input, table, mesh);
    return mesh;
  }
};

using Testing::FacesByDirection;
using Testing::FacesCovered;

class ChunkMesherTest : public ::testing::Test {
 protected:
  BlockVisualTable table = MakeTable();
  World world;
};

TEST_F(ChunkMesherTest, LoneCubeHasSixUnshadedFacesWithItsTexturesAndTint) {
  Voxel v = Block(Stone);
  v.Tint = {255, 128, 0, 255};
  world.Set(4, 5, 6, v);
  const ChunkMesh mesh = world.Mesh(table);
  ASSERT_EQ(mesh.QuadCount(MeshPass::Opaque), 6);
  EXPECT_EQ(mesh.QuadCount(), 6);
  for (const ChunkCorner& vertex : Testing::Corners(mesh.Of(MeshPass::Opaque))) {
    EXPECT_EQ(vertex.Occlusion(), 3);
    EXPECT_EQ(vertex.Layer(), 10 + vertex.Face());
    EXPECT_EQ(vertex.Tint, (Color32{255, 128, 0, 255}));
    EXPECT_TRUE(vertex.X() == 64 || vertex.X() == 80);
    EXPECT_TRUE(vertex.Y() == 80 || vertex.Y() == 96);
    EXPECT_TRUE(vertex.Z() == 96 || vertex.Z() == 112);
  }
}

TEST_F(ChunkMesherTest, AnEmptyChunkHasNoFacesWhateverItsNeighboursHold) {
  for (int x = -1; x <= 16; ++x)
    for (int z = -1; z <= 16; ++z) world.Set(x, -1, z, Block(Stone));
  EXPECT_TRUE(world.Mesh(table).Empty());
  // A chunk whose content flag was never set is still meshed when it holds blocks.
  world.Set(3, 0, 3, Block(Stone));
  world.At({0, 0, 0}).HasContent = false;
  EXPECT_EQ(FacesCovered(world.Mesh(table).Of(MeshPass::Opaque)), 5);
}

TEST_F(ChunkMesherTest, TouchingCubesHideTheirSharedFaces) {
  world.Set(4, 5, 6, Block(Stone));
  world.Set(5, 5, 6, Block(Stone));
  world.Set(4, 6, 6, Block(Stone));
  EXPECT_EQ(FacesCovered(world.Mesh(table).Of(MeshPass::Opaque)), 3 * 6 - 4);
}

TEST_F(ChunkMesherTest, OpaqueSidesAreTheOuterLayersFullOfOpaqueCubes) {
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y)
      for (int z = 0; z < 16; ++z) world.Set(x, y, z, Block(Stone));
  EXPECT_EQ(world.Mesh(table).OpaqueSides, 0b111111);
  // One gap in a side opens only that side, wherever the gap sits in the layer.
  const struct {
    int X, Y, Z;
    std::uint16_t Type;
    int Open;  // sides left open
  } cases[] = {{7, 15, 3, 0, 0b000001}, {0, 0, 0, 0, 0b101010}, {15, 9, 15, 0, 0b010100},
               {4, 4, 0, Glass, 0b001000}, {15, 8, 8, Leaves, 0b010000}, {8, 8, 8, 0, 0}};
  for (const auto& c : cases) {
    world.Set(c.X, c.Y, c.Z, Block(c.Type));
    EXPECT_EQ(world.Mesh(table).OpaqueSides, 0b111111 & ~c.Open) << c.X << "," << c.Y << "," << c.Z;
    world.Set(c.X, c.Y, c.Z, Block(Stone));
  }
}

TEST_F(ChunkMesherTest, LitFacesOfOneLookMergeIntoRunsAlongX) {
  for (int x = 0; x < 16; ++x) world.Set(x, 0, 3, Block(Stone));
  Voxel tinted = Block(Stone);
  tinted.Tint = {10, 200, 10, 255};
  world.Set(8, 0, 5, Block(Stone));
  world.Set(9, 0, 5, tinted);  // another tint: no merge
  const ChunkMesh mesh = world.Mesh(table);
  const auto& quads = mesh.Of(MeshPass::Opaque);
  const auto v = Testing::Corners(quads);
  int tops = 0, longest = 0;
  for (std::size_t q = 0; q < v.size() / 4; ++q) {
    if (v[q * 4].Face() != 0) continue;
    ++tops;
    for (std::size_t k = q * 4; k < q * 4 + 4; ++k) longest = std::max(longest, v[k].U());
  }
  EXPECT_EQ(tops, 1 + 2);      // the row's tops in one quad, the two odd cells apart
  EXPECT_EQ(longest, 16);      // its texture repeats along the run
  EXPECT_EQ(FacesCovered(quads), 16 * 4 + 2 + 2 * 5);
  // A lit floor's tops become one quad, its texture repeated both ways.
  World floor;
  for (int x = 0; x < 16; ++x)
    for (int z = 0; z < 16; ++z) floor.Set(x, 4, z, Block(Stone));
  const ChunkMesh floorMesh = floor.Mesh(table);
  const auto& f = floorMesh.Of(MeshPass::Opaque);
  int floorTops = 0;
  for (const ChunkQuad& q : f) floorTops += q.Face() == 0;
  EXPECT_EQ(floorTops, 1);
  EXPECT_EQ(Testing::FacesByDirection(f)[0], 256);
  // Direction ranges cover the opaque pass in face order.
  EXPECT_EQ(mesh.OpaqueFaceStart[0], 0);
  EXPECT_EQ(mesh.OpaqueFaceStart[6], mesh.QuadCount(MeshPass::Opaque));
  for (int f = 0; f < 6; ++f)
    for (int q = mesh.OpaqueFaceStart[std::size_t(f)]; q < mesh.OpaqueFaceStart[std::size_t(f) + 1]; ++q)
      EXPECT_EQ(quads[std::size_t(q)].Face(), f);
}

// Shapes whose faces merge into known numbers of quads: lit faces of one look become
// rectangles in every direction, shaded faces stretch along the axis their shading does not
// change along, and a far chunk's coarse blocks show one quad per side.
TEST(ChunkMesherMergeTest, ShapesMergeIntoTheirFewestQuads) {
  const BlockVisualTable table = MakeTable();
  Voxel tinted = Block(Stone);
  tinted.Tint = {10, 200, 10, 255};
  struct Case {
    const char* Name;
    void (*Build)(World&, Voxel);
    int Coarsen;
    int Quads;
    int Faces;
  } cases[] = {
      {"a wall across x", [](World& w, Voxel) { for (int y = 0; y < 16; ++y) for (int z = 0; z < 16; ++z) w.Set(8, y, z, Block(Stone)); }, 1, 6,
       2 * 256 + 4 * 16},
      {"a wall across z", [](World& w, Voxel) { for (int y = 0; y < 16; ++y) for (int x = 0; x < 16; ++x) w.Set(x, y, 8, Block(Stone)); }, 1, 6,
       2 * 256 + 4 * 16},
      {"a 4 x 4 x 4 cube", [](World& w, Voxel) { for (int i = 0; i < 64; ++i) w.Set(2 + i % 4, 3 + i / 16, 4 + (i / 4) % 4, Block(Stone)); }, 1, 6,
       6 * 16},
      {"a floor with a wall on it: the tops beside the wall are shaded alike along it",
       [](World& w, Voxel) {  // both run on into the neighbour chunks, so their ends are hidden
         for (int x = -1; x <= 16; ++x)
           for (int z = -1; z <= 16; ++z) w.Set(x, 0, z, Block(Stone));
         for (int z = -1; z <= 16; ++z) w.Set(8, 1, z, Block(Stone));
       },
       1, 4 + 1 + 3, 256 - 16 + 256 + 16 + 2 * 16},
      {"a floor of alternating tints does not merge",
       [](World& w, Voxel t) { for (int x = 0; x < 16; ++x) for (int z = 0; z < 16; ++z) w.Set(x, 0, z, (x + z) % 2 ? t : Block(Stone)); }, 1,
       2 * 256 + 4 * 16, 2 * 256 + 4 * 16},
      {"one cell as a 2 x 2 x 2 block", [](World& w, Voxel) { w.Set(5, 5, 5, Block(Stone)); }, 2, 6, 6 * 4},
      {"one cell as a 4 x 4 x 4 block", [](World& w, Voxel) { w.Set(5, 9, 6, Block(Stone)); }, 4, 6, 6 * 16},
  };
  for (const Case& c : cases) {
    World world;
    c.Build(world, tinted);
    const ChunkMesh mesh = world.Mesh(table, c.Coarsen);
    EXPECT_EQ(mesh.QuadCount(), c.Quads) << c.Name;
    EXPECT_EQ(FacesCovered(mesh), c.Faces) << c.Name;
  }
}

TEST(ChunkMesherBorderTest, FacesAgainstANeighbourChunkAreCulledAndOnlyThose) {
  const BlockVisualTable table = MakeTable();
  // Each row: a cell on a border of the centre chunk, the cell across that border, the face
  // (Top, Bottom, North, South, East, West) that must disappear.
  struct Case {
    Vector3Int Inside, Across;
    int Face;
  } cases[] = {
      {{3, 15, 3}, {3, 16, 3}, 0},  {{3, 0, 3}, {3, -1, 3}, 1}, {{3, 3, 15}, {3, 3, 16}, 2},
      {{3, 3, 0}, {3, 3, -1}, 3},   {{15, 3, 3}, {16, 3, 3}, 4}, {{0, 3, 3}, {-1, 3, 3}, 5},
  };
  for (const Case& c : cases) {
    World world;
    world.Set(c.Inside.x, c.Inside.y, c.Inside.z, Block(Stone));
    auto faces = FacesByDirection(world.Mesh(table).Of(MeshPass::Opaque));
    EXPECT_EQ(faces[std::size_t(c.Face)], 1) << "face " << c.Face << " without a neighbour";
    world.Set(c.Across.x, c.Across.y, c.Across.z, Block(Stone));
    faces = FacesByDirection(world.Mesh(table).Of(MeshPass::Opaque));
    EXPECT_EQ(faces[std::size_t(c.Face)], 0) << "face " << c.Face;
    EXPECT_EQ(faces[0] + faces[1] + faces[2] + faces[3] + faces[4] + faces[5], 5) << "face " << c.Face;
    // A see-through block across the border hides nothing.
    world.Set(c.Across.x, c.Across.y, c.Across.z, Block(Glass));
    faces = FacesByDirection(world.Mesh(table).Of(MeshPass::Opaque));
    EXPECT_EQ(faces[std::size_t(c.Face)], 1) << "face " << c.Face << " next to glass";
  }
}

// Occlusion of the top face corners of ground cell (5, 0, 5), keyed by corner (x16, z16).
std::map<std::pair<int, int>, int> TopCornerOcclusion(const ChunkMesh& mesh, int x, int y, int z) {
  std::map<std::pair<int, int>, int> out;
  const auto v = Testing::Corners(mesh.Of(MeshPass::Opaque));
  for (std::size_t i = 0; i < v.size(); i += 4) {
    if (v[i].Face() != 0 || v[i].Y() != (y + 1) * 16) continue;
    int minX = 9999, minZ = 9999;
    for (int k = 0; k < 4; ++k) {
      minX = std::min(minX, v[i + std::size_t(k)].X());
      minZ = std::min(minZ, v[i + std::size_t(k)].Z());
    }
    if (minX != x * 16 || minZ != z * 16) continue;
    for (int k = 0; k < 4; ++k) out[{v[i + std::size_t(k)].X() / 16, v[i + std::size_t(k)].Z() / 16}] = v[i + std::size_t(k)].Occlusion();
  }
  return out;
}

TEST_F(ChunkMesherTest, AmbientOcclusionDarkensCornersBySidesAndDiagonals) {
  for (int x = 0; x < 16; ++x)
    for (int z = 0; z < 16; ++z) world.Set(x, 0, z, Block(Stone));
  world.Set(6, 1, 5, Block(Stone));  // east side of the cell
  world.Set(5, 1, 6, Block(Stone));  // north side
  world.Set(4, 1, 4, Block(Stone));  // south-west diagonal only
  const auto ao = TopCornerOcclusion(world.Mesh(table), 5, 0, 5);
  ASSERT_EQ(ao.size(), 4u);
  EXPECT_EQ(ao.at({6, 6}), 0);  // both sides: fully dark
  EXPECT_EQ(ao.at({6, 5}), 2);  // one side
  EXPECT_EQ(ao.at({5, 6}), 2);  // one side
  EXPECT_EQ(ao.at({5, 5}), 2);  // the diagonal alone
  // The same across a chunk corner: occluders in three neighbour chunks.
  World corner;
  corner.Set(15, 15, 15, Block(Stone));
  corner.Set(16, 16, 15, Block(Stone));
  corner.Set(15, 16, 16, Block(Stone));
  corner.Set(16, 16, 16, Block(Stone));
  const auto edge = TopCornerOcclusion(corner.Mesh(table), 15, 15, 15);
  ASSERT_EQ(edge.size(), 4u);
  EXPECT_EQ(edge.at({16, 16}), 0);
  EXPECT_EQ(edge.at({15, 15}), 3);
}

TEST(ChunkMesherOcclusionTest, CornerRuleTable) {
  struct Row {
    bool Side1, Side2, Corner;
    int Expected;
  } rows[] = {{false, false, false, 3}, {false, false, true, 2}, {true, false, false, 2}, {true, false, true, 1},
              {false, true, true, 1},   {true, true, false, 0},  {true, true, true, 0}};
  for (const Row& r : rows) EXPECT_EQ(ChunkMesher::CornerOcclusion(r.Side1, r.Side2, r.Corner), r.Expected);
}

TEST_F(ChunkMesherTest, PassesFollowTheBlockKinds) {
  world.Set(1, 1, 1, Block(Leaves));
  world.Set(2, 1, 1, Block(Leaves));  // leaves against leaves: inner faces go
  world.Set(5, 1, 1, Block(Glass));
  world.Set(6, 1, 1, Block(Glass));
  world.Set(8, 1, 1, Block(Grass));
  world.Set(10, 1, 1, Block(Stone));
  world.Set(11, 1, 1, Block(Leaves));  // stone keeps its face towards see-through leaves
  const ChunkMesh mesh = world.Mesh(table);
  EXPECT_EQ(FacesCovered(mesh.Of(MeshPass::Cutout)), 10 + 2 + 5);
  EXPECT_EQ(FacesCovered(mesh.Of(MeshPass::Transparent)), 10);
  EXPECT_EQ(FacesCovered(mesh.Of(MeshPass::Opaque)), 6);
  for (const ChunkQuad& q : mesh.Of(MeshPass::Transparent)) EXPECT_EQ(q.Tint.a, 128);
  int crosses = 0;
  for (const ChunkQuad& q : mesh.Of(MeshPass::Cutout)) crosses += q.Face() >= ChunkQuad::CrossFace;
  EXPECT_EQ(crosses, 2);
  // Plants come last, so far chunks can leave them out.
  const auto& cutout = mesh.Of(MeshPass::Cutout);
  ASSERT_EQ(mesh.CutoutPlantStart, mesh.QuadCount(MeshPass::Cutout) - 2);
  for (std::size_t q = 0; q < cutout.size(); ++q)
    EXPECT_EQ(cutout[q].Face() >= ChunkQuad::CrossFace, int(q) >= mesh.CutoutPlantStart);
}

TEST_F(ChunkMesherTest, WaterShowsOnlyItsOuterSurfaceWithALoweredMovingTop) {
  for (int x = 2; x < 4; ++x)
    for (int y = 1; y < 3; ++y) world.Set(x, y, 2, Block(Water, 15));
  world.Set(2, 0, 2, Block(Stone));
  world.Set(3, 0, 2, Block(Stone));
  const ChunkMesh mesh = world.Mesh(table);
  const auto faces = FacesByDirection(mesh.Of(MeshPass::Transparent));
  EXPECT_EQ(faces[0], 2);  // two top cells
  EXPECT_EQ(faces[1], 0);  // resting on stone
  EXPECT_EQ(faces[2] + faces[3], 4 * 2);
  EXPECT_EQ(faces[4] + faces[5], 2 * 2);
  for (const ChunkCorner& v : Testing::Corners(mesh.Of(MeshPass::Transparent))) {
    const bool top = v.Y() > 32;
    if (top) {
      EXPECT_EQ(v.Y(), 3 * 16 - 1);  // level 15 of 16
      EXPECT_TRUE(v.Waves);
    } else {
      EXPECT_FALSE(v.Waves);
    }
  }
  // Water hides nothing: the stone under it keeps its top faces.
  EXPECT_EQ(FacesByDirection(mesh.Of(MeshPass::Opaque))[0], 2);
}

// Seeded random neighbourhoods of every block kind, some tinted, with missing neighbours and
// unknown types: the mesh bytes must stay what they were when recorded (the mesher is tuned
// for speed often; its output is not meant to change with it), and meshing into a mesh
// that held another chunk must give the same bytes as meshing into a fresh one. Recorded
// again when faces began to merge both ways, once ChunkMeshCoverageTest showed the merged
// quads draw exactly the faces of a plain mesher, and again when a quad became one packed
// entry and shaded faces began to merge into rectangles.
TEST_F(ChunkMesherTest, SeededNeighbourhoodsMeshToTheirRecordedBytes) {
  enum : std::uint16_t { Tinted = 8, Unknown = 9 };
  BlockVisual tinted = table.At(Stone);
  tinted.Tint = {90, 160, 60, 255};
  table.Set(Tinted, tinted);
  const std::vector<std::uint16_t> types = {Stone, Tinted, 0, 0, Stone, Tinted, Leaves, Glass, Water, Grass, Unknown};
  const struct {
    std::uint32_t Seed;
    std::uint64_t Digest;
    int Quads;
  } recorded[] = {
      {1u, 0x1e01f9d2bf1e07d1ull, 516},   {2u, 0x766cdbc13b7dc377ull, 10196},  {3u, 0x18e67f6c2e3a7b2dull, 9573},
      {4u, 0xa5adb1f2430c0bd7ull, 542},   {5u, 0x179325adfb4f31ffull, 10257},  {6u, 0xecb67b8b135e5321ull, 4401},
      {7u, 0x7bc2047f3f9e0ad3ull, 116},   {8u, 0x0e141be2a99b35d8ull, 10275},  {9u, 0x07be7b7cd80464dbull, 8240},
      {10u, 0xd9b533543d78ac5eull, 553},  {11u, 0x17b0147f50d2c63bull, 10425}, {12u, 0x8b79c0097ef5d4fdull, 7847},
  };
  ChunkMesher mesher;
  ChunkMesh reused;
  for (const auto& r : recorded) {
    const Testing::RandomNeighbourhood random(r.Seed, types);
    ChunkNeighbourhood input;
    input.Gather(random.Around());
    ChunkMesh fresh;
    mesher.Mesh(input, table, fresh);
    EXPECT_EQ(fresh.QuadCount(), r.Quads) << "seed " << r.Seed;
    EXPECT_EQ(Testing::MeshDigest(fresh), r.Digest) << "seed " << r.Seed;
    mesher.Mesh(input, table, reused);
    EXPECT_EQ(Testing::MeshDigest(reused), Testing::MeshDigest(fresh)) << "seed " << r.Seed;
  }
}

}  // namespace
}  // namespace Stonemere
