/*
 * Declares the box-shaped collider.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace Stonemere {

class BoxCollider : public Collider {
 public:
  // Full edge lengths before scaling; WorldShape halves them.
  Vector3 Size = Vector3::One();
  CollisionShape WorldShape() const override;
};

}  // namespace Stonemere
