#pragma once
#include <set>
#include <tuple>

#include "platform/physics/IVoxelCollisionSource.h"

namespace Stonemere::Testing {

// A hand-built set of solid cells for physics scenarios.
class VoxelGrid : public IVoxelCollisionSource {
 public:
  bool IsSolid(Vector3Int c) const override { return _cells.count({c.x, c.y, c.z}) != 0; }
  void Set(int x, int y, int z, bool solid = true) {
    if (solid)
      _cells.insert({x, y, z});
    else
      _cells.erase({x, y, z});
  }
  // Solid cells for every x in [x0, x1], z in [z0, z1] at height y.
  void Floor(int x0, int x1, int y, int z0, int z1) {
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) Set(x, y, z);
  }

 private:
  std::set<std::tuple<int, int, int>> _cells;
};

}  // namespace Stonemere::Testing
