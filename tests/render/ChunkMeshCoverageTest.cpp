#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/ChunkMesher.h"
#include "render/RandomNeighbourhood.h"

namespace Stonemere {
namespace {

// Merged quads must draw exactly what one quad per voxel face would: every opaque quad is cut
// back into its unit faces and compared, as a set, with the faces of a plain reference mesher
// written out cell by cell below.

enum : std::uint16_t { Stone = 3, Leaves = 4, Glass = 5, Water = 6, Grass = 7, Tinted = 8, Dirt = 9, Unknown = 10 };

BlockVisualTable MakeTable() {
  BlockVisualTable table;
  BlockVisual stone;
  stone.Kind = BlockVisual::Shape::Cube;
  for (int f = 0; f < CubeFaceCount; ++f) stone.Layers[std::size_t(f)] = std::uint16_t(10 + f);
  table.Set(Stone, stone);
  BlockVisual dirt = stone;
  for (int f = 0; f < CubeFaceCount; ++f) dirt.Layers[std::size_t(f)] = std::uint16_t(30 + f);
  table.Set(Dirt, dirt);
  BlockVisual tinted = stone;
  tinted.Tint = {90, 160, 60, 255};
  table.Set(Tinted, tinted);
  BlockVisual leaves = stone;
  leaves.Pass = MeshPass::Cutout;
  table.Set(Leaves, leaves);
  BlockVisual glass = stone;
  glass.Pass = MeshPass::Transparent;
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

// One voxel face as it looks on screen. Corners are listed in a fixed geometric order: along
// the face's two axes (lower axis index first) (lo, lo), (hi, lo), (hi, hi), (lo, hi).
struct UnitFace {
  int Face = 0;
  std::array<int, 3> Corner{};  // lowest corner, sixteenths
  int Layer = 0;
  std::uint32_t Tint = 0;
  std::uint32_t Flags = 0;            // surface bits above the texture coordinates
  std::array<int, 4> Occlusion{};
  std::array<int, 4> U{}, V{};        // texture coordinates, less their lowest value: the tile's orientation
  int Diagonal = -1;                  // 0: (lo, lo)-(hi, hi), 1: the other; -1 where shading is flat along it
  auto Key() const { return std::tie(Face, Corner, Layer, Tint, Flags, Occlusion, U, V, Diagonal); }
  bool operator<(const UnitFace& o) const { return Key() < o.Key(); }
  bool operator==(const UnitFace& o) const { return Key() == o.Key(); }
};

std::string Describe(const UnitFace& f) {
  std::ostringstream s;
  s << "face " << f.Face << " at " << f.Corner[0] / 16 << "," << f.Corner[1] / 16 << "," << f.Corner[2] / 16 << " layer " << f.Layer
    << " tint " << std::hex << f.Tint << std::dec << " ao";
  for (int a : f.Occlusion) s << ' ' << a;
  s << " uv";
  for (int k = 0; k < 4; ++k) s << ' ' << f.U[std::size_t(k)] << '/' << f.V[std::size_t(k)];
  s << " diagonal " << f.Diagonal;
  return s.str();
}

void Normalise(UnitFace& f) {
  const int u = *std::min_element(f.U.begin(), f.U.end()), v = *std::min_element(f.V.begin(), f.V.end());
  for (int k = 0; k < 4; ++k) {
    f.U[std::size_t(k)] -= u;
    f.V[std::size_t(k)] -= v;
  }
  // Which diagonal splits the face only shows when its shading is not a plane.
  const auto& a = f.Occlusion;
  if (a[0] + a[2] == a[1] + a[3]) f.Diagonal = -1;
}

// The two axes a face of direction `face` lies in, lower index first.
std::pair<int, int> PlaneAxes(int face) {
  const int normal = face <= 1 ? 1 : (face <= 3 ? 2 : 0);
  return normal == 0 ? std::pair{1, 2} : (normal == 1 ? std::pair{0, 2} : std::pair{0, 1});
}

// Cuts every quad of an opaque pass into unit faces. A quad may only stretch its shading
// along an axis where it does not change, and its texture must repeat once per cell; what
// breaks that is reported in `faults`.
std::vector<UnitFace> Expand(const std::vector<ChunkVertex>& pass, std::vector<std::string>& faults) {
  std::vector<UnitFace> out;
  for (std::size_t q = 0; q + 3 < pass.size(); q += 4) {
    const ChunkVertex* v = &pass[q];
    const int face = v[0].Face();
    const auto [a1, a2] = PlaneAxes(face);
    std::array<int, 3> lo{9999, 9999, 9999}, hi{-1, -1, -1};
    for (int k = 0; k < 4; ++k) {
      const int p[3] = {v[k].X(), v[k].Y(), v[k].Z()};
      for (int a = 0; a < 3; ++a) {
        lo[std::size_t(a)] = std::min(lo[std::size_t(a)], p[a]);
        hi[std::size_t(a)] = std::max(hi[std::size_t(a)], p[a]);
      }
    }
    const int s1 = (hi[std::size_t(a1)] - lo[std::size_t(a1)]) / 16, s2 = (hi[std::size_t(a2)] - lo[std::size_t(a2)]) / 16;
    // The quad's corners by geometric position: c[i][j], i along a1, j along a2.
    int ao[2][2] = {}, u[2][2] = {}, vv[2][2] = {}, seen = 0, diagonalCorner = -1;
    for (int k = 0; k < 4; ++k) {
      const int p[3] = {v[k].X(), v[k].Y(), v[k].Z()};
      const int i = p[a1] == lo[std::size_t(a1)] ? 0 : 1, j = p[a2] == lo[std::size_t(a2)] ? 0 : 1;
      seen |= 1 << (i * 2 + j);
      ao[i][j] = v[k].Occlusion();
      u[i][j] = v[k].U();
      vv[i][j] = v[k].V();
      if (k == 0) diagonalCorner = i == j ? 0 : 1;  // the quad is split from its first corner to its third
      if (v[k].Face() != face || v[k].Layer() != v[0].Layer() || !(v[k].Tint == v[0].Tint) || (v[k].Surface >> 22) != (v[0].Surface >> 22))
        faults.push_back("a quad's corners disagree on face, layer, tint or flags");
    }
    if (seen != 15 || s1 < 1 || s2 < 1 || lo[std::size_t(3 - a1 - a2)] != hi[std::size_t(3 - a1 - a2)]) {
      faults.push_back("a quad that is not a rectangle in its face's plane");
      continue;
    }
    if ((s1 > 1 && (ao[0][0] != ao[1][0] || ao[0][1] != ao[1][1])) || (s2 > 1 && (ao[0][0] != ao[0][1] || ao[1][0] != ao[1][1])))
      faults.push_back("a merged quad stretches shading that changes along it");
    auto texture = [&](const int (&t)[2][2], int i, int j, int& value) {
      // Affine over the rectangle; a repeat per cell lands on whole numbers at every cell corner.
      if (t[1][1] - t[0][1] != t[1][0] - t[0][0]) faults.push_back("texture coordinates that are not affine");
      const int n1 = (t[1][0] - t[0][0]) * i, n2 = (t[0][1] - t[0][0]) * j;
      if (n1 % s1 != 0 || n2 % s2 != 0) faults.push_back("a texture that does not repeat once per cell");
      value = t[0][0] + n1 / s1 + n2 / s2;
    };
    for (int i = 0; i < s1; ++i)
      for (int j = 0; j < s2; ++j) {
        UnitFace f;
        f.Face = face;
        f.Corner = lo;
        f.Corner[std::size_t(a1)] += i * 16;
        f.Corner[std::size_t(a2)] += j * 16;
        f.Layer = v[0].Layer();
        f.Tint = std::bit_cast<std::uint32_t>(v[0].Tint);
        f.Flags = v[0].Surface >> 22;
        f.Diagonal = diagonalCorner;
        constexpr int ci[4] = {0, 1, 1, 0}, cj[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
          const int gi = i + ci[k], gj = j + cj[k];
          // Along a stretched axis the shading is the same at both ends, so either will do.
          f.Occlusion[std::size_t(k)] = ao[s1 == 1 ? ci[k] : 0][s2 == 1 ? cj[k] : 0];
          texture(u, gi, gj, f.U[std::size_t(k)]);
          texture(vv, gi, gj, f.V[std::size_t(k)]);
        }
        Normalise(f);
        out.push_back(f);
      }
  }
  return out;
}

// The opaque faces of a neighbourhood one voxel face at a time, from the rules alone: a face
// of an opaque cube shows unless an opaque cube covers it; a corner's shading comes from the
// two cells beside it and the one diagonal to it in the layer in front; tops and bottoms map
// the texture's u to x and v to z, sides keep v up and run u along x (north, south) or z.
std::vector<UnitFace> ReferenceFaces(const ChunkNeighbourhood& input, const BlockVisualTable& visuals) {
  constexpr int normals[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  auto occludes = [&](int x, int y, int z) { return (visuals.Flags(input.TypeAt(x, y, z)) & BlockVisualTable::Occluder) != 0; };
  auto multiply = [](Color32 a, Color32 b) {
    auto m = [](std::uint8_t p, std::uint8_t q) { return std::uint8_t((unsigned(p) * unsigned(q) + 127u) / 255u); };
    return Color32{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
  };
  std::vector<UnitFace> out;
  if (input.CentreEmpty) return out;
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z)
      for (int x = 0; x < Chunk::Size; ++x) {
        if (!occludes(x, y, z)) continue;
        const Voxel& voxel = input.Centre(x, y, z);
        const BlockVisual& visual = visuals.At(voxel.Type);
        for (int face = 0; face < CubeFaceCount; ++face) {
          const int* n = normals[face];
          const int front[3] = {x + n[0], y + n[1], z + n[2]};
          if (occludes(front[0], front[1], front[2])) continue;
          const auto [a1, a2] = PlaneAxes(face);
          UnitFace f;
          f.Face = face;
          f.Corner = {x * 16, y * 16, z * 16};
          const int normal = 3 - a1 - a2;
          if (n[normal] > 0) f.Corner[std::size_t(normal)] += 16;
          f.Layer = visual.Layers[std::size_t(face)];
          f.Tint = std::bit_cast<std::uint32_t>(multiply(voxel.Tint, visual.Tint));
          constexpr int ci[4] = {0, 1, 1, 0}, cj[4] = {0, 0, 1, 1};
          for (int k = 0; k < 4; ++k) {
            auto cell = [&](int d1, int d2) {
              int p[3] = {front[0], front[1], front[2]};
              p[a1] += d1;
              p[a2] += d2;
              return occludes(p[0], p[1], p[2]);
            };
            const int d1 = ci[k] * 2 - 1, d2 = cj[k] * 2 - 1;
            f.Occlusion[std::size_t(k)] = ChunkMesher::CornerOcclusion(cell(d1, 0), cell(0, d2), cell(d1, d2));
            int corner[3] = {0, 0, 0};
            corner[a1] = ci[k];
            corner[a2] = cj[k];
            const bool horizontal = face <= 1, alongX = face == 2 || face == 3;
            f.U[std::size_t(k)] = horizontal || alongX ? corner[0] : corner[2];
            f.V[std::size_t(k)] = horizontal ? corner[2] : corner[1];
          }
          // Split along the diagonal whose corners are lighter, so shading runs evenly.
          const auto& a = f.Occlusion;
          f.Diagonal = a[0] + a[2] < a[1] + a[3] ? 1 : 0;
          Normalise(f);
          out.push_back(f);
        }
      }
  return out;
}

struct CoverageCase {
  std::uint32_t FirstSeed, LastSeed;
  int Coarsen;  // 1: the full mesh; 2, 4: a far chunk's
};

class ChunkMeshCoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(ChunkMeshCoverageTest, MergedQuadsCoverExactlyTheUnitFacesOfAPlainMesher) {
  const CoverageCase& c = GetParam();
  const BlockVisualTable table = MakeTable();
  const std::vector<std::uint16_t> types = {Stone, Dirt, 0, 0, Stone, Tinted, Leaves, Glass, Water, Grass, Unknown, Stone};
  ChunkMesher mesher;
  ChunkMesh mesh;
  for (std::uint32_t seed = c.FirstSeed; seed <= c.LastSeed; ++seed) {
    const Testing::RandomNeighbourhood random(seed, types);
    ChunkNeighbourhood input;
    input.Gather(random.Around());
    if (c.Coarsen > 1) input.Coarsen(table, c.Coarsen);
    mesher.Mesh(input, table, mesh);
    const auto& opaque = mesh.Of(MeshPass::Opaque);
    std::vector<std::string> faults;
    std::vector<UnitFace> meshed = Expand(opaque, faults);
    std::vector<UnitFace> reference = ReferenceFaces(input, table);
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    for (const std::string& fault : faults) ADD_FAILURE() << "seed " << seed << ": " << fault;
    std::sort(meshed.begin(), meshed.end());
    std::sort(reference.begin(), reference.end());
    std::vector<UnitFace> extra, missing;
    std::set_difference(meshed.begin(), meshed.end(), reference.begin(), reference.end(), std::back_inserter(extra));
    std::set_difference(reference.begin(), reference.end(), meshed.begin(), meshed.end(), std::back_inserter(missing));
    EXPECT_EQ(meshed.size(), reference.size()) << "seed " << seed;
    for (std::size_t i = 0; i < std::min<std::size_t>(extra.size(), 3); ++i) ADD_FAILURE() << "seed " << seed << " drew " << Describe(extra[i]);
    for (std::size_t i = 0; i < std::min<std::size_t>(missing.size(), 3); ++i)
      ADD_FAILURE() << "seed " << seed << " lacks " << Describe(missing[i]);
    // Quads stay grouped by direction.
    for (int f = 0; f < CubeFaceCount; ++f)
      for (int q = mesh.OpaqueFaceStart[std::size_t(f)]; q < mesh.OpaqueFaceStart[std::size_t(f) + 1]; ++q)
        ASSERT_EQ(opaque[std::size_t(q) * 4].Face(), f) << "seed " << seed;
    EXPECT_EQ(mesh.OpaqueFaceStart[CubeFaceCount], mesh.QuadCount(MeshPass::Opaque));
  }
}

// Seeds cycle through scattered cells (seed % 3 == 0), layered ground and noise with missing
// neighbours; far chunks are checked after coarsening.
INSTANTIATE_TEST_SUITE_P(RandomNeighbourhoods, ChunkMeshCoverageTest,
                         ::testing::Values(CoverageCase{1, 24, 1}, CoverageCase{1, 12, 2}, CoverageCase{1, 12, 4}),
                         [](const auto& info) { return "Coarsen" + std::to_string(info.param.Coarsen); });

}  // namespace
}  // namespace Stonemere
