#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/BlockVisual.h"

namespace Stonemere {

// One corner of a face, packed into 12 bytes for the GPU.
//   Position: x, y, z in sixteenths of a voxel from the chunk's corner (9 bits each),
//             ambient occlusion 0 (darkest) .. 3 (2 bits), face 0..5 or 6 for crossed quads (3 bits).
//   Surface:  texture layer (12 bits), texture coordinates u and v in whole tiles, 0..16 (5 bits
//             each: merged faces repeat their texture), wave flag (1 bit).
struct ChunkVertex {
  std::uint32_t Position = 0;
  std::uint32_t Surface = 0;
  Color32 Tint;

  static constexpr int CrossFace = 6;
  static constexpr std::uint32_t WaveFlag = 1u << 22;
  static constexpr std::uint32_t TexCoord(int u, int v) { return std::uint32_t(u) << 12 | std::uint32_t(v) << 17; }

  int X() const { return int(Position & 511u); }
  int Y() const { return int((Position >> 9) & 511u); }
  int Z() const { return int((Position >> 18) & 511u); }
  int Occlusion() const { return int((Position >> 27) & 3u); }
  int Face() const { return int(Position >> 29); }
  int Layer() const { return int(Surface & 4095u); }
  int U() const { return int((Surface >> 12) & 31u); }
  int V() const { return int((Surface >> 17) & 31u); }
};
static_assert(sizeof(ChunkVertex) == 12);

// The faces of one chunk, four vertices per quad, split by pass.
struct ChunkMesh {
  std::array<std::vector<ChunkVertex>, MeshPassCount> Passes;
  // The opaque pass holds its faces grouped by direction: face f's quads start at
  // OpaqueFaceStart[f] and end at OpaqueFaceStart[f + 1], so a chunk can skip the directions
  // that all face away from the camera.
  std::array<int, CubeFaceCount + 1> OpaqueFaceStart{};
  // The cutout pass ends with the crossed plants, from this quad on: far chunks leave them out.
  int CutoutPlantStart = 0;
  // Bit f is set when the chunk's outer layer on side f is all opaque cubes: a chunk whose
  // six neighbours all show it such a side cannot be seen from outside.
  std::uint8_t OpaqueSides = 0;

  std::vector<ChunkVertex>& Of(MeshPass pass) { return Passes[std::size_t(pass)]; }
  const std::vector<ChunkVertex>& Of(MeshPass pass) const { return Passes[std::size_t(pass)]; }
  int QuadCount(MeshPass pass) const { return int(Of(pass).size() / 4); }
  int QuadCount() const { return int((Passes[0].size() + Passes[1].size() + Passes[2].size()) / 4); }
  bool Empty() const { return Passes[0].empty() && Passes[1].empty() && Passes[2].empty(); }
  void Clear() {
    for (auto& p : Passes) p.clear();
    OpaqueFaceStart = {};
    CutoutPlantStart = 0;
    OpaqueSides = 0;
  }
};

}  // namespace Stonemere
