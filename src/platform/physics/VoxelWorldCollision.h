#pragma once
#include "platform/engine/Component.h"
#include "platform/physics/IVoxelCollisionSource.h"

namespace Stonemere {

class VoxelWorld;

// Makes the scene's voxel world the physics terrain: a VoxelTerrainCollider on this object
// reads solid cells from the world (scene cells turned into world cells through the floating
// origin), and the world's placement test asks physics whether a block would overlap a body.
class VoxelWorldCollision : public Component, public IVoxelCollisionSource {
 public:
  VoxelWorld* World = nullptr;  // the scene's world when not set

  bool IsSolid(Vector3Int sceneCell) const override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Stonemere
