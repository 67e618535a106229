#pragma once
#include "platform/physics/Collider.h"

namespace Stonemere {

// A capsule along its Direction axis (0 = X, 1 = Y, 2 = Z); Height includes both caps.
class CapsuleCollider : public Collider {
 public:
  float Radius = 0.5f;
  float Height = 2.0f;
  int Direction = 1;
  CollisionShape WorldShape() const override;
};

}  // namespace Stonemere
