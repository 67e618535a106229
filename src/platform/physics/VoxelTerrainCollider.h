#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/IVoxelCollisionSource.h"

namespace Stonemere {

// The voxel terrain as one static collider: every solid cell of the source is a unit box.
class VoxelTerrainCollider : public Collider {
 public:
  void SetSource(const IVoxelCollisionSource* source) { _source = source; }
  const IVoxelCollisionSource* Source() const { return _source; }

  bool HasShape() const override { return false; }
  CollisionShape WorldShape() const override { return {}; }
  // Walks the cells along the ray; a hit is a face entered from a cell that is not solid.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  const IVoxelCollisionSource* _source = nullptr;
};

}  // namespace Stonemere
