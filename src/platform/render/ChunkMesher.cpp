#include "platform/render/ChunkMesher.h"

namespace Stonemere {

namespace {

struct FaceAxes {
  int N[3], U[3], V[3];  // normal and the two tangents, U × V = N
};
// Top, Bottom, North, South, East, West.
constexpr FaceAxes kFaces[CubeFaceCount] = {
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
};
constexpr int kCornerU[4] = {0, 1, 1, 0};
constexpr int kCornerV[4] = {0, 0, 1, 1};

// Texture corner of a face corner: sides keep "up" along +Y, tops and bottoms map x and z.
constexpr std::uint32_t TextureBits(int face, int cx, int cy, int cz) {
  const bool horizontal = face <= 1;
  const int u = horizontal ? cx : (face == 2 || face == 3 ? cx : cz);
  const int v = horizontal ? cz : cy;
  return ChunkVertex::TexCoord(u, v);
}

constexpr std::uint32_t PackPosition(int x16, int y16, int z16, int ao, int face) {
  return std::uint32_t(x16) | std::uint32_t(y16) << 9 | std::uint32_t(z16) << 18 | std::uint32_t(ao) << 27 |
         std::uint32_t(face) << 29;
}

inline Color32 Multiply(Color32 a, Color32 b) {
  if (b == Color32{255, 255, 255, 255}) return a;
  auto m = [](std::uint8_t p, std::uint8_t q) { return std::uint8_t((unsigned(p) * unsigned(q) + 127u) / 255u); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

constexpr int Bit(std::uint32_t mask) { return __builtin_ctz(mask); }


}  // namespace

void ChunkMesher::Mesh(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  out.Clear();
  if (input.CentreEmpty) return;
  BuildMasks(input, visuals);
  MeshOpaque(input, visuals, out);
  _plants.clear();
  MeshSpecial(input, visuals, out);
  auto& cutout = out.Of(MeshPass::Cutout);
  out.CutoutPlantStart = int(cutout.size() / 4);
  cutout.insert(cutout.end(), _plants.begin(), _plants.end());
}

void ChunkMesher::BuildMasks(const ChunkNeighbourhood& input, const BlockVisualTable& visuals) {
  auto bits = [&](std::uint16_t type, int bit, std::uint32_t& occluders, std::uint32_t& special) {
    const std::uint8_t flags = visuals.Flags(type);
    occluders |= std::uint32_t((flags & BlockVisualTable::Occluder) != 0) << bit;
    special |= std::uint32_t((flags & BlockVisualTable::Special) != 0) << bit;
  };
  for (int y = -1; y <= Chunk::Size; ++y)
    for (int z = -1; z <= Chunk::Size; ++z) {
      std::uint32_t occluders = 0, special = 0;
      const std::uint16_t* shell = input.ShellRow(y, z);
      if (y >= 0 && z >= 0 && y < Chunk::Size && z < Chunk::Size) {
        const Voxel* row = input.CentreRow(y, z);
        std::uint16_t differs = 0;
        for (int x = 1; x < Chunk::Size; ++x) differs |= std::uint16_t(row[x].Type ^ row[0].Type);
        if (differs == 0) {
          // Rows of one type (air above ground, rock below) are the common case.
          const std::uint8_t flags = visuals.Flags(row[0].Type);
          if (flags & BlockVisualTable::Occluder) occluders = 0xFFFFu << 1;
          if (flags & BlockVisualTable::Special) special = 0xFFFFu << 1;
        } else {
          // Neighbouring voxels mostly share a type: look each run's flags up once.
          std::uint16_t lastType = row[0].Type;
          std::uint8_t flags = visuals.Flags(lastType);
          for (int x = 0; x < Chunk::Size; ++x) {
            if (row[x].Type != lastType) {
              lastType = row[x].Type;
              flags = visuals.Flags(lastType);
            }
            occluders |= std::uint32_t((flags & BlockVisualTable::Occluder) != 0) << (x + 1);
            special |= std::uint32_t((flags & BlockVisualTable::Special) != 0) << (x + 1);
          }
        }
        bits(shell[0], 0, occluders, special);
        bits(shell[P - 1], P - 1, occluders, special);
      } else {
        for (int x = 0; x < P; ++x) bits(shell[x], x, occluders, special);
      }
      _occluders[std::size_t((y + 1) * P + (z + 1))] = occluders;
      _special[std::size_t((y + 1) * P + (z + 1))] = special;
    }
}

void ChunkMesher::MeshOpaque(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  auto row = [&](int y, int z) { return (_occluders[std::size_t((y + 1) * P + (z + 1))] >> 1) & 0xFFFFu; };
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) {
      const std::size_t r = std::size_t(y * Chunk::Size + z);
      const std::uint32_t full = _occluders[std::size_t((y + 1) * P + (z + 1))];
      const std::uint32_t cells = (full >> 1) & 0xFFFFu;
      if (!cells) {
        for (auto& faces : _faces) faces[r] = 0;
        continue;
      }
      _faces[0][r] = std::uint16_t(cells & ~row(y + 1, z));
      _faces[1][r] = std::uint16_t(cells & ~row(y - 1, z));
      _faces[2][r] = std::uint16_t(cells & ~row(y, z + 1));
      _faces[3][r] = std::uint16_t(cells & ~row(y, z - 1));
      _faces[4][r] = std::uint16_t(cells & ~((full >> 2) & 0xFFFFu));
      _faces[5][r] = std::uint16_t(cells & ~(full & 0xFFFFu));
    }
  auto& target = out.Of(MeshPass::Opaque);
  // Enough for a typical surface chunk, so a fresh mesh rarely grows while filling.
  target.reserve(target.size() + 4 * 1024);
  auto start = [&](int face) { out.OpaqueFaceStart[std::size_t(face)] = int(target.size() / 4); };
  start(0);
  EmitOpaqueFaces<0>(input, visuals, target);
  start(1);
  EmitOpaqueFaces<1>(input, visuals, target);
  start(2);
  EmitOpaqueFaces<2>(input, visuals, target);
  start(3);
  EmitOpaqueFaces<3>(input, visuals, target);
  start(4);
  EmitOpaqueFaces<4>(input, visuals, target);
  start(5);
  EmitOpaqueFaces<5>(input, visuals, target);
  start(6);
}

template <int Face>
void ChunkMesher::EmitOpaqueFaces(const ChunkNeighbourhood& input, const BlockVisualTable& visuals,
                                  std::vector<ChunkVertex>& out) const {
  // Faces that lie along x merge with their lit neighbours of the same look; tops also merge
  // equal runs of neighbouring rows, so open ground and water become a few large quads.
  constexpr bool mergesAlongX = Face <= 3;
  constexpr bool mergesRows = Face == 0;
  struct Run {
    int X, Length, Z, Depth;
    const Voxel* Cell;
  };
  Run open[Chunk::Size];
  int openCount = 0;
  static constexpr int lit[4] = {3, 3, 3, 3};
  auto emitRun = [&](const Run& r, int y) { EmitQuad<Face>(r.X, y, r.Z, r.Length, lit, *r.Cell, visuals.At(r.Cell->Type), out, r.Depth); };
  int ao[4];
  for (int y = 0; y < Chunk::Size; ++y) {
    for (int z = 0; z < Chunk::Size; ++z) {
      Run rowRuns[Chunk::Size];
      int rowCount = 0;
      for (std::uint32_t mask = _faces[Face][std::size_t(y * Chunk::Size + z)]; mask;) {
        const int x = Bit(mask);
        const Voxel& voxel = input.Centre(x, y, z);
        Occlusion<Face>(x, y, z, ao);
        int length = 1;
        const bool allLit = (ao[0] & ao[1] & ao[2] & ao[3]) == 3;
        if (mergesAlongX && allLit) {
          int next[4];
          while (x + length < Chunk::Size && ((mask >> (x + length)) & 1u)) {
            const Voxel& other = input.Centre(x + length, y, z);
            if (other.Type != voxel.Type || !(other.Tint == voxel.Tint)) break;
            Occlusion<Face>(x + length, y, z, next);
            if ((next[0] & next[1] & next[2] & next[3]) != 3) break;
            ++length;
          }
        }
        if (mergesRows && allLit) rowRuns[rowCount++] = {x, length, z, 1, &voxel};
        else EmitQuad<Face>(x, y, z, length, ao, voxel, visuals.At(voxel.Type), out);
        mask &= ~(((1u << length) - 1u) << x);
      }
      if constexpr (mergesRows) {
        // Runs of the row before that this row continues grow by one; the rest are done.
        int kept = 0;
        for (int i = 0; i < openCount; ++i) {
          Run& r = open[i];
          bool continued = false;
          for (int j = 0; j < rowCount; ++j) {
            Run& n = rowRuns[j];
            if (n.Cell && n.X == r.X && n.Length == r.Length && n.Cell->Type == r.Cell->Type && n.Cell->Tint == r.Cell->Tint) {
              ++r.Depth;
              n.Cell = nullptr;
              continued = true;
              break;
            }
          }
          if (continued) open[kept++] = r;
          else emitRun(r, y);
        }
        openCount = kept;
        for (int j = 0; j < rowCount; ++j)
          if (rowRuns[j].Cell) open[openCount++] = rowRuns[j];
      }
    }
    for (int i = 0; i < openCount; ++i) emitRun(open[i], y);
    openCount = 0;
  }
}

void ChunkMesher::MeshSpecial(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  // A water surface being stretched along the current row.
  struct Surface {
    int X = 0, Length = 0, Top16 = 0;
    const Voxel* Cell = nullptr;
    const BlockVisual* Visual = nullptr;
  } run;
  auto flush = [&](int y, int z) {
    if (run.Length > 0)
      EmitWaterFace(0, run.X, y, z, run.Top16, *run.Cell, *run.Visual, out.Of(run.Visual->Pass), run.Length);
    run.Length = 0;
  };
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) {
      for (std::uint32_t mask = (_special[std::size_t((y + 1) * P + (z + 1))] >> 1) & 0xFFFFu; mask; mask &= mask - 1) {
        const int x = Bit(mask);
        const Voxel& voxel = input.Centre(x, y, z);
        const BlockVisual& visual = visuals.At(voxel.Type);
        // The opaque pass keeps only cubes, grouped by direction.
        auto& target = out.Of(visual.Pass == MeshPass::Opaque ? MeshPass::Cutout : visual.Pass);
        if (visual.Kind == BlockVisual::Shape::Cross) {
          EmitCross(x, y, z, voxel, visual, visual.Pass == MeshPass::Transparent ? target : _plants);
          continue;
        }
        const bool water = visual.Kind == BlockVisual::Shape::Water;
        int top16 = 16;
        if (water && visuals.At(input.TypeAt(x, y + 1, z)).Kind != BlockVisual::Shape::Water)
          top16 = voxel.WaterLevel == 0 ? 15 : (voxel.WaterLevel > 15 ? 15 : voxel.WaterLevel);
        for (int face = 0; face < CubeFaceCount; ++face) {
          const FaceAxes& f = kFaces[face];
          const int nx = x + f.N[0], ny = y + f.N[1], nz = z + f.N[2];
          if (Occludes(nx, ny, nz) && !(water && face == 0 && top16 < 16)) continue;
          const std::uint16_t next = input.TypeAt(nx, ny, nz);
          if (water) {
            // Water against water shows no face; a lowered surface always shows its top.
            if (visuals.At(next).Kind == BlockVisual::Shape::Water && !(face == 0 && top16 < 16)) continue;
            if (face == 0) {
              const bool extends = run.Length > 0 && run.X + run.Length == x && run.Top16 == top16 &&
                                   run.Cell->Type == voxel.Type && run.Cell->Tint == voxel.Tint;
              if (extends) {
                ++run.Length;
              } else {
                flush(y, z);
                run = {x, 1, top16, &voxel, &visual};
              }
              continue;
            }
            EmitWaterFace(face, x, y, z, top16, voxel, visual, target);
          } else {
            if (next == voxel.Type) continue;  // leaves in a crown, panes of one window
            EmitCubeFace(face, x, y, z, voxel, visual, target);
          }
        }
      }
      flush(y, z);
    }
}

void ChunkMesher::EmitCubeFace(int face, int x, int y, int z, const Voxel& voxel, const BlockVisual& visual,
                               std::vector<ChunkVertex>& out) const {
  int ao[4];
  switch (face) {
    case 0: Occlusion<0>(x, y, z, ao); return EmitQuad<0>(x, y, z, 1, ao, voxel, visual, out);
    case 1: Occlusion<1>(x, y, z, ao); return EmitQuad<1>(x, y, z, 1, ao, voxel, visual, out);
    case 2: Occlusion<2>(x, y, z, ao); return EmitQuad<2>(x, y, z, 1, ao, voxel, visual, out);
    case 3: Occlusion<3>(x, y, z, ao); return EmitQuad<3>(x, y, z, 1, ao, voxel, visual, out);
    case 4: Occlusion<4>(x, y, z, ao); return EmitQuad<4>(x, y, z, 1, ao, voxel, visual, out);
    default: Occlusion<5>(x, y, z, ao); return EmitQuad<5>(x, y, z, 1, ao, voxel, visual, out);
  }
}

template <int Face>
void ChunkMesher::Occlusion(int x, int y, int z, int ao[4]) const {
  constexpr FaceAxes f = kFaces[Face];
  const int nx = x + f.N[0], ny = y + f.N[1], nz = z + f.N[2];
  // The eight cells around the face in the layer in front of it.
  auto occ = [&](int su, int sv) {
    return Occludes(nx + su * f.U[0] + sv * f.V[0], ny + su * f.U[1] + sv * f.V[1], nz + su * f.U[2] + sv * f.V[2]);
  };
  const bool uMinus = occ(-1, 0), uPlus = occ(1, 0), vMinus = occ(0, -1), vPlus = occ(0, 1);
  ao[0] = CornerOcclusion(uMinus, vMinus, occ(-1, -1));
  ao[1] = CornerOcclusion(uPlus, vMinus, occ(1, -1));
  ao[2] = CornerOcclusion(uPlus, vPlus, occ(1, 1));
  ao[3] = CornerOcclusion(uMinus, vPlus, occ(-1, 1));
}

template <int Face>
void ChunkMesher::EmitQuad(int x, int y, int z, int length, const int ao[4], const Voxel& voxel, const BlockVisual& visual,
                           std::vector<ChunkVertex>& out, int depth) const {
  constexpr FaceAxes f = kFaces[Face];
  const int bx = x + (f.N[0] > 0), by = y + (f.N[1] > 0), bz = z + (f.N[2] > 0);
  const Color32 tint = Multiply(voxel.Tint, visual.Tint);
  const std::uint32_t layer = visual.Layers[std::size_t(Face)];
  // A run stretches the tangent that lies along x.
  const int uScale = f.U[0] != 0 ? length : depth, vScale = f.V[0] != 0 ? length : depth;
  // Split the quad along the diagonal whose corners are lighter, so occlusion shades evenly.
  const int start = (ao[0] + ao[2] < ao[1] + ao[3]) ? 1 : 0;
  const std::size_t first = out.size();
  out.resize(first + 4);
  ChunkVertex* v = out.data() + first;
  for (int i = 0; i < 4; ++i) {
    const int k = (start + i) & 3;
    const int cu = kCornerU[k] * uScale, cv = kCornerV[k] * vScale;
    const int cx = bx + cu * f.U[0] + cv * f.V[0];
    const int cy = by + cu * f.U[1] + cv * f.V[1];
    const int cz = bz + cu * f.U[2] + cv * f.V[2];
    v[i] = {PackPosition(cx * 16, cy * 16, cz * 16, ao[k], Face), layer | TextureBits(Face, cx - x, cy - y, cz - z), tint};
  }
}

void ChunkMesher::EmitWaterFace(int face, int x, int y, int z, int top16, const Voxel& voxel,
                                const BlockVisual& visual, std::vector<ChunkVertex>& out, int length) const {
  const FaceAxes& f = kFaces[face];
  const int uScale = f.U[0] != 0 ? length : 1, vScale = f.V[0] != 0 ? length : 1;
  const int bx = x + (f.N[0] > 0), by = y + (f.N[1] > 0), bz = z + (f.N[2] > 0);
  const Color32 tint = Multiply(voxel.Tint, visual.Tint);
  const std::uint32_t layer = visual.Layers[std::size_t(face)];
  for (int k = 0; k < 4; ++k) {
    const int cu = kCornerU[k] * uScale, cv = kCornerV[k] * vScale;
    const int cx = bx + cu * f.U[0] + cv * f.V[0];
    const int cy = by + cu * f.U[1] + cv * f.V[1];
    const int cz = bz + cu * f.U[2] + cv * f.V[2];
    const bool surface = cy > y && top16 < 16;
    const int y16 = surface ? y * 16 + top16 : cy * 16;
    std::uint32_t surfaceBits = layer | TextureBits(face, cx - x, cy - y, cz - z);
    if (surface) surfaceBits |= ChunkVertex::WaveFlag;
    out.push_back({PackPosition(cx * 16, y16, cz * 16, 3, face), surfaceBits, tint});
  }
}

void ChunkMesher::EmitCross(int x, int y, int z, const Voxel& voxel, const BlockVisual& visual,
                            std::vector<ChunkVertex>& out) const {
  // Two quads through the cell's diagonals; the cutout pass draws them from both sides.
  static constexpr int kCorners[2][4][3] = {
      {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 0}},
  };
  static constexpr int kU[4] = {0, 1, 1, 0};
  const Color32 tint = Multiply(voxel.Tint, visual.Tint);
  const std::uint32_t layer = visual.Layers[0];
  for (const auto& quad : kCorners)
    for (int k = 0; k < 4; ++k) {
      const int cx = x + quad[k][0], cy = y + quad[k][1], cz = z + quad[k][2];
      out.push_back({PackPosition(cx * 16, cy * 16, cz * 16, 3, ChunkVertex::CrossFace),
                     layer | ChunkVertex::TexCoord(kU[k], quad[k][1]), tint});
    }
}

}  // namespace Stonemere
