/*
 * Checks which pairs of a chunk's six sides are joined through cells that let the view pass.
 * Hand-made chunks go through PassagesOf, which gathers one chunk without neighbours and runs Find
 * on it, and the resulting mask is compared with one built by Pairs. Random neighbourhoods then
 * compare Find on the voxels with Find on a mesher, which must already have meshed the same input.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/ChunkMesher.h"
#include "platform/render/ChunkPassages.h"
#include "render/RandomNeighbourhood.h"

namespace Stonemere {
namespace {

constexpr std::uint16_t Stone = 3, Glass = 5;
// The enumerators go to PairBit as plain face indices, so their order has to match the cube face
// numbering.
enum Side { Top, Bottom, North, South, East, West };

BlockVisualTable MakeTable() {
  BlockVisualTable table;
  BlockVisual stone;
  stone.Kind = BlockVisual::Shape::Cube;
  table.Set(Stone, stone);
  // Glass copies stone and differs only in its pass, so a different result for the two comes from
  // the pass alone.
  BlockVisual glass = stone;
  glass.Pass = MeshPass::Transparent;
  table.Set(Glass, glass);
  return table;
}

// The passages of a chunk whose cells `fill` gives, without neighbours.
ChunkPassages::Mask PassagesOf(const std::function<std::uint16_t(int x, int y, int z)>& fill) {
  Chunk chunk({0, 0, 0});
  for (int y = 0; y < 16; ++y)
    for (int z = 0; z < 16; ++z)
      for (int x = 0; x < 16; ++x) chunk.At(x, y, z).Type = fill(x, y, z);
  std::array<const Chunk*, 27> around{};
  // Index 13 is the centre of the 3 × 3 × 3 block: 13 = 1 + 3 · 1 + 9 · 1. The other 26 entries
  // stay null.
  around[13] = &chunk;
  ChunkNeighbourhood input;
  input.Gather(around);
  return ChunkPassages::Find(input, MakeTable());
}

ChunkPassages::Mask Pairs(std::initializer_list<std::pair<Side, Side>> pairs) {
  ChunkPassages::Mask mask = 0;
  for (auto [a, b] : pairs) mask |= ChunkPassages::PairBit(a, b);
  return mask;
}

TEST(ChunkPassagesTest, PairBitsAreDistinctAndSymmetric) {
  ChunkPassages::Mask seen = 0;
  for (int a = 0; a < CubeFaceCount; ++a)
    for (int b = a + 1; b < CubeFaceCount; ++b) {
      EXPECT_EQ(ChunkPassages::PairBit(a, b), ChunkPassages::PairBit(b, a));
      EXPECT_EQ(seen & ChunkPassages::PairBit(a, b), 0);
      seen |= ChunkPassages::PairBit(a, b);
    }
  EXPECT_EQ(seen, ChunkPassages::All);
}

TEST(ChunkPassagesTest, OnlySidesJoinedThroughCellsALineOfSightCanCrossAreJoined) {
  const ChunkPassages::Mask none = 0;
  struct Case {
    const char* Name;
    std::function<std::uint16_t(int, int, int)> Fill;
    ChunkPassages::Mask Expected;
  };
  const Case cases[] = {
      {"air", [](int, int, int) { return std::uint16_t(0); }, ChunkPassages::All},
      {"solid stone", [](int, int, int) { return Stone; }, none},
      {"glass lets the view through", [](int, int, int) { return Glass; }, ChunkPassages::All},
      {"a straight tunnel along x", [](int, int y, int z) { return y == 5 && z == 9 ? std::uint16_t(0) : Stone; },
       Pairs({{East, West}})},
      {"a tunnel that turns up", [](int x, int y, int z) {
         // The tunnel enters at x = 0 and stops at x = 7, where it climbs from y = 5 to y = 15, so
         // East stays closed.
         return (y == 5 && z == 9 && x <= 7) || (x == 7 && z == 9 && y >= 5) ? std::uint16_t(0) : Stone;
       }, Pairs({{West, Top}})},
      {"two separate caves", [](int x, int y, int z) {
         // One cave lies at z = 2 and the other at z = 12, so they never touch. All four sides
         // have an opening, yet East and Top must not be joined.
         return (y == 2 && z == 2) || (x == 12 && z == 12) ? std::uint16_t(0) : Stone;
       }, Pairs({{East, West}, {Top, Bottom}})},
      {"a floor across the middle", [](int, int y, int) { return y == 8 ? Stone : std::uint16_t(0); },
       Pairs({{North, South}, {North, East}, {North, West}, {South, East}, {South, West}, {East, West},
              {Top, North}, {Top, South}, {Top, East}, {Top, West},
              {Bottom, North}, {Bottom, South}, {Bottom, East}, {Bottom, West}})},
      {"a pocket touching no side", [](int x, int y, int z) { return x == 8 && y == 8 && z == 8 ? std::uint16_t(0) : Stone; }, none},
      {"a cell on an edge joins its two sides", [](int x, int y, int z) {
         // The cell lies in the x = 0 and y = 15 layers at once; z = 4 keeps it off a third side.
         return x == 0 && y == 15 && z == 4 ? std::uint16_t(0) : Stone;
       }, Pairs({{Top, West}})},
  };
  for (const Case& c : cases) EXPECT_EQ(PassagesOf(c.Fill), c.Expected) << c.Name;
}

TEST(ChunkPassagesTest, AWindingCaveIsFollowedToItsEnd) {
  // A serpentine through every other layer along z, open to the south at one end and to
  // the north at the other: the flood must go back and forth along x many times.
  auto fill = [](int x, int y, int z) -> std::uint16_t {
    if (y != 3) return Stone;
    // Columns 0 and 15 stay stone, so the cave reaches neither West nor East.
    if (z % 2 == 0) return x >= 1 && x <= 14 ? std::uint16_t(0) : Stone;
    // The connecting cell alternates: x = 14 at z = 1, x = 1 at z = 3, and finally x = 1 at z =
    // 15.
    const bool right = (z / 2) % 2 == 0;
    return x == (right ? 14 : 1) ? std::uint16_t(0) : Stone;
  };
  EXPECT_EQ(PassagesOf(fill), Pairs({{North, South}}));
}

// The mesh worker hands the mesher's rows of opaque cells over instead of looking every cell
// up again: the passages must be the same, coarsened or not.
TEST(ChunkPassagesTest, TheMeshersOpaqueRowsGiveThePassagesTheVoxelsGive) {
  const BlockVisualTable table = MakeTable();
  ChunkNeighbourhood input;
  ChunkMesher mesher;
  ChunkMesh mesh;
  int closed = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed)
    for (const int coarsen : {1, 2}) {
      // Layered seeds build their ground from the first two types and scatter the rest above it,
      // so Stone stands twice to make that ground solid.
      const Testing::RandomNeighbourhood random(seed, {Stone, Stone, Glass, 0});
      input.Gather(random.Around());
      input.Coarsen(table, coarsen);
      // Coarsening comes first so that the mesher and the voxel search see the same cells. The
      // mesher is reused for all 24 rounds, so rows left over from an earlier one would show up as
      // a mismatch.
      mesher.Mesh(input, table, mesh);
      const ChunkPassages::Mask expected = ChunkPassages::Find(input, table);
      EXPECT_EQ(ChunkPassages::Find(mesher), expected) << "seed " << seed << ", blocks of " << coarsen;
      // Counts the rounds with a closed passage; if every chunk were fully open, the comparison
      // would prove little.
      closed += expected != ChunkPassages::All;
    }
  EXPECT_GT(closed, 0) << "some chunks must close some passages";
}

}  // namespace
}  // namespace Stonemere
