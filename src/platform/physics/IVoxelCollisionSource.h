#pragma once
#include "platform/math/Vector3.h"

namespace Stonemere {

// What the physics needs from the voxel world: whether the unit cell whose minimum corner is
// `cell` (scene coordinates) is solid. The voxel world implements it; tests use small grids.
class IVoxelCollisionSource {
 public:
  virtual ~IVoxelCollisionSource() = default;
  virtual bool IsSolid(Vector3Int cell) const = 0;
};

}  // namespace Stonemere
