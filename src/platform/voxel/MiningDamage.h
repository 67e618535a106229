#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/math/Vector3.h"

namespace Stonemere {

struct BlockType;

// The damage mining has done to cells: hits add up per cell until they reach the block's
// resistance, and the block breaks. A cell that changes starts undamaged again.
class MiningDamage {
 public:
  // Bedrock, blocks of the automatic builder and water cannot be mined.
  static bool CanMine(const BlockType& type);
  // Adds a hit to a cell holding a block of this type; true when the block breaks.
  bool Add(Vector3Int cell, const BlockType& type, float damage);
  // Accumulated damage of a cell (0 when undamaged).
  float Of(Vector3Int cell) const;
  void Forget(Vector3Int cell);

  // Calls f with every cell within radius of center (a ball, radius 0 is the cell alone).
  template <class F>
  static void ForEachCellWithin(Vector3Int center, int radius, F&& f) {
    const int r = radius > 0 ? radius : 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dz = -r; dz <= r; ++dz)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy + dz * dz <= r * r) f(center + Vector3Int{dx, dy, dz});
  }

 private:
  std::unordered_map<std::uint64_t, float> _damage;  // keyed by packed cell
};

}  // namespace Stonemere
