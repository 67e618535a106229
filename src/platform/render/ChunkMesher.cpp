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
  return std::uint32_t(u) << 12 | std::uint32_t(v) << 13;
}

constexpr std::uint32_t PackPosition(int x16, int y16, int z16, int ao, int face) {
  return std::uint32_t(x16) | std::uint32_t(y16) << 9 | std::uint32_t(z16) << 18 | std::uint32_t(ao) << 27 |
         std::uint32_t(face) << 29;
}

Color32 Multiply(Color32 a, Color32 b) {
  auto m = [](std::uint8_t p, std::uint8_t q) { return std::uint8_t((unsigned(p) * unsigned(q) + 127u) / 255u); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

constexpr int Bit(std::uint32_t mask) { return __builtin_ctz(mask); }

}  // namespace

void ChunkMesher::Mesh(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  out.Clear();
  BuildMasks(input, visuals);
  MeshOpaque(input, visuals, out);
  MeshSpecial(input, visuals, out);
}

void ChunkMesher::BuildMasks(const ChunkNeighbourhood& input, const BlockVisualTable& visuals) {
  const Voxel* voxel = input.Voxels().data();
  for (int row = 0; row < P * P; ++row) {
    std::uint32_t occluders = 0, special = 0;
    for (int x = 0; x < P; ++x, ++voxel) {
      const std::uint8_t flags = visuals.Flags(voxel->Type);
      occluders |= std::uint32_t((flags & BlockVisualTable::Occluder) != 0) << x;
      special |= std::uint32_t((flags & BlockVisualTable::Special) != 0) << x;
    }
    _occluders[std::size_t(row)] = occluders;
    _special[std::size_t(row)] = special;
  }
}

void ChunkMesher::MeshOpaque(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  auto& target = out.Of(MeshPass::Opaque);
  auto row = [&](int y, int z) { return (_occluders[std::size_t((y + 1) * P + (z + 1))] >> 1) & 0xFFFFu; };
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) {
      const std::uint32_t full = _occluders[std::size_t((y + 1) * P + (z + 1))];
      const std::uint32_t cells = (full >> 1) & 0xFFFFu;
      if (!cells) continue;
      const std::uint32_t faces[CubeFaceCount] = {
          cells & ~row(y + 1, z), cells & ~row(y - 1, z),         cells & ~row(y, z + 1),
          cells & ~row(y, z - 1), cells & ~((full >> 2) & 0xFFFFu), cells & ~(full & 0xFFFFu),
      };
      for (int face = 0; face < CubeFaceCount; ++face)
        for (std::uint32_t mask = faces[face]; mask; mask &= mask - 1) {
          const int x = Bit(mask);
          const Voxel& voxel = input.At(x, y, z);
          EmitCubeFace(face, x, y, z, voxel, visuals.At(voxel.Type), target);
        }
    }
}

void ChunkMesher::MeshSpecial(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z)
      for (std::uint32_t mask = (_special[std::size_t((y + 1) * P + (z + 1))] >> 1) & 0xFFFFu; mask; mask &= mask - 1) {
        const int x = Bit(mask);
        const Voxel& voxel = input.At(x, y, z);
        const BlockVisual& visual = visuals.At(voxel.Type);
        auto& target = out.Of(visual.Pass);
        if (visual.Kind == BlockVisual::Shape::Cross) {
          EmitCross(x, y, z, voxel, visual, target);
          continue;
        }
        const bool water = visual.Kind == BlockVisual::Shape::Water;
        int top16 = 16;
        if (water && visuals.At(input.At(x, y + 1, z).Type).Kind != BlockVisual::Shape::Water)
          top16 = voxel.WaterLevel == 0 ? 15 : (voxel.WaterLevel > 15 ? 15 : voxel.WaterLevel);
        for (int face = 0; face < CubeFaceCount; ++face) {
          const FaceAxes& f = kFaces[face];
          const int nx = x + f.N[0], ny = y + f.N[1], nz = z + f.N[2];
          if (Occludes(nx, ny, nz) && !(water && face == 0 && top16 < 16)) continue;
          const Voxel& next = input.At(nx, ny, nz);
          if (water) {
            // Water against water shows no face; a lowered surface always shows its top.
            if (visuals.At(next.Type).Kind == BlockVisual::Shape::Water && !(face == 0 && top16 < 16)) continue;
            EmitWaterFace(face, x, y, z, top16, voxel, visual, target);
          } else {
            if (next.Type == voxel.Type) continue;  // leaves in a crown, panes of one window
            EmitCubeFace(face, x, y, z, voxel, visual, target);
          }
        }
      }
}

void ChunkMesher::EmitCubeFace(int face, int x, int y, int z, const Voxel& voxel, const BlockVisual& visual,
                               std::vector<ChunkVertex>& out) const {
  const FaceAxes& f = kFaces[face];
  const int nx = x + f.N[0], ny = y + f.N[1], nz = z + f.N[2];
  // The eight cells around the face in the layer in front of it.
  auto occ = [&](int su, int sv) {
    return Occludes(nx + su * f.U[0] + sv * f.V[0], ny + su * f.U[1] + sv * f.V[1], nz + su * f.U[2] + sv * f.V[2]);
  };
  const bool uMinus = occ(-1, 0), uPlus = occ(1, 0), vMinus = occ(0, -1), vPlus = occ(0, 1);
  const int ao[4] = {
      CornerOcclusion(uMinus, vMinus, occ(-1, -1)),
      CornerOcclusion(uPlus, vMinus, occ(1, -1)),
      CornerOcclusion(uPlus, vPlus, occ(1, 1)),
      CornerOcclusion(uMinus, vPlus, occ(-1, 1)),
  };
  const int bx = x + (f.N[0] > 0), by = y + (f.N[1] > 0), bz = z + (f.N[2] > 0);
  const Color32 tint = Multiply(voxel.Tint, visual.Tint);
  const std::uint32_t layer = visual.Layers[std::size_t(face)];
  // Split the quad along the diagonal whose corners are lighter, so occlusion shades evenly.
  const int start = (ao[0] + ao[2] < ao[1] + ao[3]) ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    const int k = (start + i) & 3;
    const int cx = bx + kCornerU[k] * f.U[0] + kCornerV[k] * f.V[0];
    const int cy = by + kCornerU[k] * f.U[1] + kCornerV[k] * f.V[1];
    const int cz = bz + kCornerU[k] * f.U[2] + kCornerV[k] * f.V[2];
    out.push_back({PackPosition(cx * 16, cy * 16, cz * 16, ao[k], face), layer | TextureBits(face, cx - x, cy - y, cz - z), tint});
  }
}

void ChunkMesher::EmitWaterFace(int face, int x, int y, int z, int top16, const Voxel& voxel,
                                const BlockVisual& visual, std::vector<ChunkVertex>& out) const {
  const FaceAxes& f = kFaces[face];
  const int bx = x + (f.N[0] > 0), by = y + (f.N[1] > 0), bz = z + (f.N[2] > 0);
  const Color32 tint = Multiply(voxel.Tint, visual.Tint);
  const std::uint32_t layer = visual.Layers[std::size_t(face)];
  for (int k = 0; k < 4; ++k) {
    const int cx = bx + kCornerU[k] * f.U[0] + kCornerV[k] * f.V[0];
    const int cy = by + kCornerU[k] * f.U[1] + kCornerV[k] * f.V[1];
    const int cz = bz + kCornerU[k] * f.U[2] + kCornerV[k] * f.V[2];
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
                     layer | std::uint32_t(kU[k]) << 12 | std::uint32_t(quad[k][1]) << 13, tint});
    }
}

}  // namespace Stonemere
