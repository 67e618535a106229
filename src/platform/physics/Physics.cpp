#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace Stonemere {

Vector3 Physics::Gravity() { return PhysicsWorld::Instance().Gravity; }
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Instance().Gravity = gravity; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  return PhysicsWorld::Instance().Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask) {
  return PhysicsWorld::Instance().OverlapSphere(center, radius, layerMask);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, std::uint32_t layerMask, bool bodiesOnly) {
  return PhysicsWorld::Instance().OverlapBox(center, halfExtents, layerMask, bodiesOnly);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::Instance().IgnoreCollision(a, b, ignore); }

void Physics::Simulate(float dt) { PhysicsWorld::Instance().Step(dt); }

}  // namespace Stonemere
