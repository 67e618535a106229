#include "platform/physics/VoxelWorldCollision.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/VoxelTerrainCollider.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

bool VoxelWorldCollision::IsSolid(Vector3Int sceneCell) const {
  if (!World) return false;
  // The pivot moves in whole chunks, so cells map onto cells.
  const Vector3d pivot = FloatingOrigin::Pivot();
  return World->IsSolid({sceneCell.x - int(std::lround(pivot.x)), sceneCell.y, sceneCell.z - int(std::lround(pivot.z))});
}

void VoxelWorldCollision::Awake() {
  if (!World) World = VoxelWorld::Instance();
  VoxelTerrainCollider* collider = GetGameObject().GetComponent<VoxelTerrainCollider>();
  if (!collider) collider = &GetGameObject().AddComponent<VoxelTerrainCollider>();
  collider->SetSource(this);
  if (World)
    World->ColliderOverlapQuery = [&physics = GetScene().GetEngine().Physics()](Vector3d boxMin, Vector3d boxMax) {
      const Vector3 min = FloatingOrigin::WorldToScene(boxMin), max = FloatingOrigin::WorldToScene(boxMax);
      return !physics.OverlapBox((min + max) * 0.5f, (max - min) * 0.5f, Physics::AllLayers, true).empty();
    };
}

void VoxelWorldCollision::OnDestroy() {
  if (World && World == VoxelWorld::Instance()) World->ColliderOverlapQuery = nullptr;
}

}  // namespace Stonemere
