/*
 * Sphere collider with Radius in local units, before the object's scale.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace Stonemere {

class SphereCollider : public Collider {
 public:
  float Radius = 0.5f;
  CollisionShape WorldShape() const override;
};

}  // namespace Stonemere
