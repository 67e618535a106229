#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/Collision.h"

namespace Stonemere {

class Collider;

// The game's entry to the physics queries and settings.
class Physics {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);
  // Closest hit against every collider and the terrain; triggers are not hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask = AllLayers);
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = AllLayers);
  // Colliders overlapping an axis-aligned box; bodiesOnly leaves out static colliders and the terrain.
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, std::uint32_t layerMask = AllLayers,
                                           bool bodiesOnly = false);
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  // Advances the simulation by dt at once (the engine runs it every fixed step by itself).
  static void Simulate(float dt);
};

}  // namespace Stonemere
