#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace Stonemere {

namespace {
// The game's static entry to physics answers for the engine that runs the game; platform code
// asks its own engine's PhysicsWorld instead.
PhysicsWorld& World() { return Engine::Current().Physics(); }
}  // namespace

Vector3 Physics::Gravity() { return World().Gravity; }
void Physics::SetGravity(Vector3 gravity) { World().Gravity = gravity; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  return World().Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask) {
  return World().OverlapSphere(center, radius, layerMask);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, std::uint32_t layerMask, bool bodiesOnly) {
  return World().OverlapBox(center, halfExtents, layerMask, bodiesOnly);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { World().IgnoreCollision(a, b, ignore); }

void Physics::Simulate(float dt) { World().Step(dt); }

}  // namespace Stonemere
