#pragma once
#include <array>
#include <cstdint>

#include "platform/math/Color.h"

namespace Stonemere {

// The three scene passes chunk meshes are split into: solid cubes, alpha-tested faces
// (leaves, plants) and blended faces drawn back to front (water, glass, ghost blocks).
enum class MeshPass : std::uint8_t { Opaque, Cutout, Transparent };
constexpr int MeshPassCount = 3;

// Faces in the order block textures list them: +Y, -Y, +Z, -Z, +X, -X.
enum class CubeFace : std::uint8_t { Top, Bottom, North, South, East, West };
constexpr int CubeFaceCount = 6;

// How one block type looks to the mesher.
struct BlockVisual {
  enum class Shape : std::uint8_t { None, Cube, Cross, Water };

  Shape Kind = Shape::None;
  MeshPass Pass = MeshPass::Opaque;
  std::array<std::uint16_t, CubeFaceCount> Layers{};  // texture array layer per face
  Color32 Tint{255, 255, 255, 255};                   // multiplied with the voxel's own tint

  // An opaque cube hides the faces next to it and darkens the corners beside it.
  bool Occludes() const { return Kind == Shape::Cube && Pass == MeshPass::Opaque; }
};

}  // namespace Stonemere
