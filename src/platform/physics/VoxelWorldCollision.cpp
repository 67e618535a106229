/*
 * Connects the voxel world and physics in both directions. Awake makes this component the source
 * of the terrain collider, and SetWorld gives the world a query that looks for bodies in a box.
 * Both directions convert between scene and world coordinates through the floating origin.
 */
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
  // Until SetWorld is called, the terrain counts as empty.
  if (!_world) return false;
  // The pivot moves in whole chunks, so cells map onto cells.
  const Vector3d pivot = FloatingOrigin::Pivot();
  // With a pivot x of 32, scene cell 5 is world cell -27; height is not shifted.
  return _world->IsSolid({sceneCell.x - int(std::lround(pivot.x)), sceneCell.y, sceneCell.z - int(std::lround(pivot.z))});
}

void VoxelWorldCollision::Awake() {
  // An existing collider is reused, so the object does not get a second terrain.
  VoxelTerrainCollider* collider = GetGameObject().GetComponent<VoxelTerrainCollider>();
  if (!collider) collider = &GetGameObject().AddComponent<VoxelTerrainCollider>();
  collider->SetSource(this);
}

void VoxelWorldCollision::SetWorld(VoxelWorld& world) {
  _world = &world;
  world.ColliderOverlapQuery = [&physics = GetScene().GetEngine().Physics(), live = std::weak_ptr<int>(_live)](
                                   Vector3d boxMin, Vector3d boxMax) {
    if (live.expired()) return false;
    const Vector3 min = FloatingOrigin::WorldToScene(boxMin), max = FloatingOrigin::WorldToScene(boxMax);
    // Corners 2 and 3 become centre 2.5 and half extent 0.5. The final true limits the query to
    // colliders with a body, so terrain does not block placement.
    return !physics.OverlapBox((min + max) * 0.5f, (max - min) * 0.5f, Physics::AllLayers, true).empty();
  };
}

void VoxelWorldCollision::OnDestroy() { _live.reset(); }

}  // namespace Stonemere
