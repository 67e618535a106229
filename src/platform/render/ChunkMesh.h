#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/BlockVisual.h"

namespace Stonemere {

// A corner of a quad as the vertex shader makes it.
struct ChunkCorner {
  int X16 = 0, Y16 = 0, Z16 = 0;  // sixteenths of a voxel from the chunk's corner
  int Ao = 3;                     // ambient occlusion 0 (darkest) .. 3
  int FaceIndex = 0;
  int LayerIndex = 0;
  int TexU = 0, TexV = 0;  // texture coordinates in whole tiles: merged faces repeat their texture
  bool Waves = false;      // a lowered water surface: moves and scrolls
  Color32 Tint;

  int X() const { return X16; }
  int Y() const { return Y16; }
  int Z() const { return Z16; }
  int Occlusion() const { return Ao; }
  int Face() const { return FaceIndex; }
  int Layer() const { return LayerIndex; }
  int U() const { return TexU; }
  int V() const { return TexV; }
};

// One face, or equal neighbouring faces merged, packed into 12 bytes for the GPU; the vertex
// shader makes its four corners.
//   Position: the lowest corner x, y, z in voxels from the chunk's corner (5 bits each, 0..16),
//             the size along the face's tangents U and V less one (4 bits each), the face 0..5,
//             or 6 and 7 for the two planes of a crossed plant (3 bits), and by how many
//             sixteenths a water surface is lowered (4 bits).
//   Surface:  texture layer (12 bits), ambient occlusion 0 (darkest) .. 3 of corners 0..3 (2 bits
//             each), and a flag for quads split along the diagonal from corner 1 to corner 3
//             instead of 0 to 2 (1 bit).
// Corners go 0 (0, 0), 1 (U, 0), 2 (U, V), 3 (0, V) along the tangents; the shading is
// interpolated between them over the quad's two triangles. Faces merge only where their
// shading is the same and does not change along the merged axis, so a merged quad draws what
// its faces one by one would.
struct ChunkQuad {
  std::uint32_t Position = 0;
  std::uint32_t Surface = 0;
  Color32 Tint;

  static constexpr int CrossFace = 6;  // and 7, the other plane
  static constexpr std::uint32_t Lit = 0xFFu;  // all four corners unshaded
  static constexpr std::uint32_t SplitFlag = 1u << 8;

  static constexpr std::uint32_t PackPosition(int x, int y, int z, int sizeU, int sizeV, int face, int lowered16 = 0) {
    return std::uint32_t(x) | std::uint32_t(y) << 5 | std::uint32_t(z) << 10 | std::uint32_t(sizeU - 1) << 15 |
           std::uint32_t(sizeV - 1) << 19 | std::uint32_t(face) << 23 | std::uint32_t(lowered16) << 26;
  }
  // `shading`: the occlusion of corners 0..3 in two bits each, then SplitFlag.
  static constexpr std::uint32_t PackSurface(int layer, std::uint32_t shading) { return std::uint32_t(layer) | shading << 12; }

  int X() const { return int(Position & 31u); }
  int Y() const { return int((Position >> 5) & 31u); }
  int Z() const { return int((Position >> 10) & 31u); }
  int SizeU() const { return int((Position >> 15) & 15u) + 1; }
  int SizeV() const { return int((Position >> 19) & 15u) + 1; }
  int Face() const { return int((Position >> 23) & 7u); }
  int Lowered16() const { return int(Position >> 26); }
  int Layer() const { return int(Surface & 4095u); }
  int Occlusion(int corner) const { return int((Surface >> (12 + 2 * corner)) & 3u); }
  bool Split() const { return (Surface & (SplitFlag << 12)) != 0; }
  int Cells() const { return SizeU() * SizeV(); }

  // The tangents U and V of each face (U × V is the outward normal; crossed planes face both ways).
  static constexpr int Tangents[8][2][3] = {
      {{0, 0, 1}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}},
      {{0, 1, 0}, {0, 0, 1}},  {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 1}, {0, 1, 0}},  {{-1, 0, 1}, {0, 1, 0}},
  };
  // Corner 0..3 as the vertex shader places it.
  ChunkCorner Corner(int corner) const {
    const int face = Face();
    const int cu = corner == 1 || corner == 2 ? SizeU() : 0, cv = corner >= 2 ? SizeV() : 0;
    int d[3];
    for (int a = 0; a < 3; ++a) d[a] = cu * Tangents[face][0][a] + cv * Tangents[face][1][a];
    ChunkCorner c;
    // A lowered water surface: the top and the upper corners of the sides.
    c.Waves = Lowered16() > 0 && (face == 0 || d[1] > 0);
    c.X16 = (X() + d[0]) * 16;
    c.Y16 = (Y() + d[1]) * 16 - (c.Waves ? Lowered16() : 0);
    c.Z16 = (Z() + d[2]) * 16;
    c.Ao = Occlusion(corner);
    c.FaceIndex = face;
    c.LayerIndex = Layer();
    // Tops and bottoms map u to x and v to z, sides keep v up; crossed planes span one tile.
    c.TexU = face <= 3 ? d[0] : (face <= 5 ? d[2] : cu);
    c.TexV = face <= 1 ? d[2] : (face <= 5 ? d[1] : cv);
    c.Tint = Tint;
    return c;
  }
};
static_assert(sizeof(ChunkQuad) == 12);

// The faces of one chunk, one entry per quad, split by pass.
struct ChunkMesh {
  std::array<std::vector<ChunkQuad>, MeshPassCount> Passes;
  // The opaque pass holds its faces grouped by direction: face f's quads start at
  // OpaqueFaceStart[f] and end at OpaqueFaceStart[f + 1], so a chunk can skip the directions
  // that all face away from the camera.
  std::array<int, CubeFaceCount + 1> OpaqueFaceStart{};
  // The cutout pass ends with the crossed plants, from this quad on: far chunks leave them out.
  int CutoutPlantStart = 0;
  // Bit f is set when the chunk's outer layer on side f is all opaque cubes: a chunk whose
  // six neighbours all show it such a side cannot be seen from outside.
  std::uint8_t OpaqueSides = 0;

  std::vector<ChunkQuad>& Of(MeshPass pass) { return Passes[std::size_t(pass)]; }
  const std::vector<ChunkQuad>& Of(MeshPass pass) const { return Passes[std::size_t(pass)]; }
  int QuadCount(MeshPass pass) const { return int(Of(pass).size()); }
  int QuadCount() const { return int(Passes[0].size() + Passes[1].size() + Passes[2].size()); }
  bool Empty() const { return Passes[0].empty() && Passes[1].empty() && Passes[2].empty(); }
  void Clear() {
    for (auto& p : Passes) p.clear();
    OpaqueFaceStart = {};
    CutoutPlantStart = 0;
    OpaqueSides = 0;
  }
};

}  // namespace Stonemere
