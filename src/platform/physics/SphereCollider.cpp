/*
 * Builds the world sphere as a round shape whose two ends coincide.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace Stonemere {

CollisionShape SphereCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 scale = t.LossyScale();
  // The largest axis counts, ignoring sign: scale (1, -3, 2) turns radius 0.5 into 1.5.
  const float s = std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
  const Vector3 center = t.TransformPoint(Center);
  return CollisionShape::Round(center, center, Radius * s);
}

}  // namespace Stonemere
