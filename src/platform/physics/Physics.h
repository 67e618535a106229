#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/Collision.h"

namespace Stonemere {

class Collider;

// The physics constants the game shares. Queries and settings are on the engine's PhysicsWorld
// (`GetScene().GetEngine().Physics()`).
class Physics {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
};

}  // namespace Stonemere
