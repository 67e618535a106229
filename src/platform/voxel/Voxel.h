#pragma once
#include <cstdint>

#include "platform/math/Color.h"

namespace Stonemere {

// One cell of the world. Type 0 is empty; type 2 is the reserved "hole" marker that keeps
// cave space open while the terrain is painted.
struct Voxel {
  std::uint16_t Type = 0;
  std::uint8_t Opacity = 0;     // 0 transparent .. 15 fully opaque
  std::uint8_t WaterLevel = 0;  // 0 .. 15
  Color32 Tint{255, 255, 255, 255};

  static constexpr std::uint16_t Empty = 0;
  static constexpr std::uint16_t Hole = 2;
  bool IsEmpty() const { return Type == Empty; }
  bool IsHole() const { return Type == Hole; }
  bool operator==(const Voxel&) const = default;
};

static_assert(sizeof(Voxel) == 8);

}  // namespace Stonemere
