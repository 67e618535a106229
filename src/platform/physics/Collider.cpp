/*
 * Links colliders to the engine's physics world, adding them on enable and removing them on
 * disable, and casts rays against one collider's current shape.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/CollisionGeometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Stonemere {

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

int Collider::Layer() const { return GetGameObject().Layer; }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float distance;
  Vector3 normal;
  // HasShape comes first, so WorldShape is not asked of a shapeless collider. On a miss, hit is
  // left untouched.
  if (!HasShape() || !CollisionGeometry::RayShape(ray, WorldShape(), maxDistance, distance, normal)) return false;
  hit.Distance = distance;
  hit.Point = ray.GetPoint(distance);
  hit.Normal = normal;
  hit.HitCollider = const_cast<Collider*>(this);
  return true;
}

void Collider::OnEnable() { GetScene().GetEngine().Physics().Add(*this); }
void Collider::OnDisable() { GetScene().GetEngine().Physics().Remove(*this); }

}  // namespace Stonemere
