#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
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

// Cuts every quad of an opaque pass into unit faces, each with the merged quad's look and
// shading. What does not draw as those faces would is reported in `faults`.
std::vector<UnitFace> Expand(const std::vector<ChunkQuad>& pass, std::vector<std::string>& faults) {
  std::vector<UnitFace> out;
  for (const ChunkQuad& quad : pass) {
    const int face = quad.Face();
    if (face >= CubeFaceCount || quad.Lowered16() != 0) {
      faults.push_back("a quad in the opaque pass that is no cube face");
      continue;
    }
    // Shading is interpolated over the whole quad: it may only stretch where it does not change.
    auto ao = [&](int corner) { return quad.Occlusion(corner); };
    if ((quad.SizeU() > 1 && (ao(0) != ao(1) || ao(3) != ao(2))) || (quad.SizeV() > 1 && (ao(0) != ao(3) || ao(1) != ao(2))))
      faults.push_back("a merged quad stretches shading that changes along it");
    const auto [a1, a2] = PlaneAxes(face);
    const auto& t = ChunkQuad::Tangents[face];
    for (int cu = 0; cu < quad.SizeU(); ++cu)
      for (int cv = 0; cv < quad.SizeV(); ++cv) {
        ChunkQuad cell = quad;
        cell.Position = ChunkQuad::PackPosition(quad.X() + cu * t[0][0] + cv * t[1][0], quad.Y() + cu * t[0][1] + cv * t[1][1],
                                                quad.Z() + cu * t[0][2] + cv * t[1][2], 1, 1, face);
        std::array<int, 3> lo{9999, 9999, 9999};
        for (int k = 0; k < 4; ++k) {
          const ChunkCorner c = cell.Corner(k);
          lo = {std::min(lo[0], c.X()), std::min(lo[1], c.Y()), std::min(lo[2], c.Z())};
        }
        UnitFace f;
        f.Face = face;
        f.Corner = lo;
        f.Layer = quad.Layer();
        f.Tint = std::bit_cast<std::uint32_t>(quad.Tint);
        // The cell is split from corner 0 to 2, or from 1 to 3.
        const int splitFrom = quad.Split() ? 1 : 0;
        for (int k = 0; k < 4; ++k) {
          const ChunkCorner c = cell.Corner(k);
          const int p[3] = {c.X(), c.Y(), c.Z()};
          const int i = p[a1] == lo[std::size_t(a1)] ? 0 : 1, j = p[a2] == lo[std::size_t(a2)] ? 0 : 1;
          constexpr int order[2][2] = {{0, 3}, {1, 2}};  // geometric corner (i, j) in UnitFace order
          const std::size_t at = std::size_t(order[i][j]);
          f.Occlusion[at] = c.Occlusion();
          f.U[at] = c.U();
          f.V[at] = c.V();
          if (k == splitFrom) f.Diagonal = i == j ? 0 : 1;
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

// Meshes `input` and compares its opaque pass, cell by cell, with the plain mesher's faces.
void ExpectSameFaces(const ChunkNeighbourhood& input, const BlockVisualTable& table, ChunkMesher& mesher, const std::string& label) {
  ChunkMesh mesh;
  mesher.Mesh(input, table, mesh);
  const auto& opaque = mesh.Of(MeshPass::Opaque);
  std::vector<std::string> faults;
  std::vector<UnitFace> meshed = Expand(opaque, faults);
  std::vector<UnitFace> reference = ReferenceFaces(input, table);
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  for (const std::string& fault : faults) ADD_FAILURE() << label << ": " << fault;
  std::sort(meshed.begin(), meshed.end());
  std::sort(reference.begin(), reference.end());
  std::vector<UnitFace> extra, missing;
  std::set_difference(meshed.begin(), meshed.end(), reference.begin(), reference.end(), std::back_inserter(extra));
  std::set_difference(reference.begin(), reference.end(), meshed.begin(), meshed.end(), std::back_inserter(missing));
  EXPECT_EQ(meshed.size(), reference.size()) << label;
  for (std::size_t i = 0; i < std::min<std::size_t>(extra.size(), 3); ++i) ADD_FAILURE() << label << " drew " << Describe(extra[i]);
  for (std::size_t i = 0; i < std::min<std::size_t>(missing.size(), 3); ++i) ADD_FAILURE() << label << " lacks " << Describe(missing[i]);
  // Quads stay grouped by direction.
  for (int f = 0; f < CubeFaceCount; ++f)
    for (int q = mesh.OpaqueFaceStart[std::size_t(f)]; q < mesh.OpaqueFaceStart[std::size_t(f) + 1]; ++q)
      ASSERT_EQ(opaque[std::size_t(q)].Face(), f) << label;
  EXPECT_EQ(mesh.OpaqueFaceStart[CubeFaceCount], mesh.QuadCount(MeshPass::Opaque)) << label;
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
  for (std::uint32_t seed = c.FirstSeed; seed <= c.LastSeed; ++seed) {
    const Testing::RandomNeighbourhood random(seed, types);
    ChunkNeighbourhood input;
    input.Gather(random.Around());
    if (c.Coarsen > 1) input.Coarsen(table, c.Coarsen);
    ExpectSameFaces(input, table, mesher, "seed " + std::to_string(seed));
  }
}

// Hand-made scenes and generated terrain over the centre chunk and its 26 neighbours: each
// fills cell (x, y, z), relative to the centre chunk's corner (-16 .. 31).
TEST(ChunkMeshCoverageFixtureTest, ScenesAndTerrainCoverExactlyTheUnitFacesOfAPlainMesher) {
  const BlockVisualTable table = MakeTable();
  auto tinted = [](std::uint16_t type, Color32 tint) {
    Voxel v;
    v.Type = type;
    v.Tint = tint;
    return v;
  };
  auto block = [&](std::uint16_t type) { return tinted(type, {255, 255, 255, 255}); };
  // Grass on top, three layers of dirt, stone below, under a height field.
  auto terrain = [&](int y, int h) { return block(y > h ? 0 : y == h ? Tinted : y >= h - 3 ? Dirt : Stone); };
  auto sine = [](int x, int z, int ox, int oz) {
    const double wx = x + ox, wz = z + oz;
    return 6 + int(std::floor(8.0 * std::sin(wx / 7.0) * std::cos(wz / 9.0) + 4.0 * std::sin((wx + wz) / 5.0)));
  };
  const struct {
    const char* Name;
    std::function<Voxel(int, int, int)> Cell;
  } scenes[] = {
      {"a single block", [&](int x, int y, int z) { return block(x == 5 && y == 6 && z == 7 ? Stone : 0); }},
      {"a checkerboard", [&](int x, int y, int z) { return block((x + y + z) % 2 == 0 && y >= 0 && y < 16 ? Stone : 0); }},
      {"a floor with corners of blocks on it",  // L shapes, diagonal pairs and pillars darken the corners around them
       [&](int x, int y, int z) {
         const bool floor = y <= 3;
         const bool on = y == 4 && ((x % 5 == 0 && z % 3 != 1) || (x % 5 == 1 && z % 3 == 0) || (x + z) % 7 == 0);
         const bool pillar = y > 4 && y < 9 && x % 6 == 2 && z % 6 == 2;
         return block(floor || on || pillar ? Stone : 0);
       }},
      {"tints in stripes and checks",
       [&](int x, int y, int z) {
         if (y > 5 || (y == 5 && (x * 3 + z) % 4 == 0)) return block(0);
         const Color32 tints[] = {{255, 255, 255, 255}, {120, 200, 80, 255}, {200, 10, 10, 128}};
         const int stripe = ((x / 3 + (z / 2) * 2) % 3 + 3) % 3;  // the shell around the chunk has negative cells
         return tinted((x / 2 + z) % 5 == 0 ? Tinted : Stone, tints[std::size_t(stripe)]);
       }},
      {"chunk borders with different neighbours",
       [&](int x, int y, int z) {
         const bool border = x == -1 || x == 0 || x == 15 || x == 16 || y == -1 || y == 0 || y == 15 || y == 16 || z == -1 || z == 0 ||
                             z == 15 || z == 16;
         return block(border && (x * 7 + y * 5 + z * 3) % 4 != 0 ? ((x + y) % 3 ? Stone : Dirt) : 0);
       }},
      {"generated terrain", [&](int x, int y, int z) { return terrain(y, sine(x, z, 0, 0)); }},
      {"generated terrain, elsewhere", [&](int x, int y, int z) { return terrain(y, sine(x, z, 37, -21) + 4); }},
      {"generated terrain, steep", [&](int x, int y, int z) { return terrain(y, sine(x * 2, z * 2, 5, 5)); }},
  };
  ChunkMesher mesher;
  for (const auto& scene : scenes) {
    std::array<std::unique_ptr<Chunk>, 27> chunks;
    std::array<const Chunk*, 27> around{};
    for (int i = 0; i < 27; ++i) {
      const int dx = i % 3 - 1, dz = (i / 3) % 3 - 1, dy = i / 9 - 1;
      chunks[std::size_t(i)] = std::make_unique<Chunk>(Vector3Int{dx, dy, dz});
      for (int y = 0; y < Chunk::Size; ++y)
        for (int z = 0; z < Chunk::Size; ++z)
          for (int x = 0; x < Chunk::Size; ++x)
            chunks[std::size_t(i)]->At(x, y, z) = scene.Cell(dx * Chunk::Size + x, dy * Chunk::Size + y, dz * Chunk::Size + z);
      chunks[std::size_t(i)]->HasContent = true;
      around[std::size_t(i)] = chunks[std::size_t(i)].get();
    }
    for (int coarsen : {1, 2}) {
      ChunkNeighbourhood input;
      input.Gather(around);
      if (coarsen > 1) input.Coarsen(table, coarsen);
      ExpectSameFaces(input, table, mesher, std::string(scene.Name) + (coarsen > 1 ? ", coarse" : ""));
    }
  }
}

// Seeds cycle through scattered cells (seed % 3 == 0), layered ground and noise with missing
// neighbours; far chunks are checked after coarsening.
INSTANTIATE_TEST_SUITE_P(RandomNeighbourhoods, ChunkMeshCoverageTest,
                         ::testing::Values(CoverageCase{1, 24, 1}, CoverageCase{1, 12, 2}, CoverageCase{1, 12, 4}),
                         [](const auto& info) { return "Coarsen" + std::to_string(info.param.Coarsen); });

}  // namespace
}  // namespace Stonemere
