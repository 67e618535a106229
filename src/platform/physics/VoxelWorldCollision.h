#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/physics/IVoxelCollisionSource.h"

namespace Stonemere {

class VoxelWorld;

// Makes the scene's voxel world the physics terrain: a VoxelTerrainCollider on this object
// reads solid cells from the world (scene cells turned into world cells through the floating
// origin), and the world's placement test asks physics whether a block would overlap a body.
class VoxelWorldCollision : public Component, public IVoxelCollisionSource {
 public:
  // The world that is the terrain, and whose placement test asks this engine's physics; the
  // scene builder sets it after adding the component.
  void SetWorld(VoxelWorld& world);
  VoxelWorld* World() const { return _world; }

  bool IsSolid(Vector3Int sceneCell) const override;
  void Awake() override;
  void OnDestroy() override;

 private:
  VoxelWorld* _world = nullptr;
  // The world's overlap query holds this weakly: once the component goes, the query answers
  // "no overlap" without touching the world, which may already be gone.
  std::shared_ptr<int> _live = std::make_shared<int>(0);
};

}  // namespace Stonemere
