/*
 * Computes the capsule's core segment and radius in scene space from its transform.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace Stonemere {

CollisionShape CapsuleCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 scale = t.LossyScale();
  // An out-of-range direction falls back to Y.
  const int axis = Direction < 0 || Direction > 2 ? 1 : Direction;
  const float along = std::fabs(scale[axis]);
  const float across = std::fmax(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
  const float radius = Radius * across;
  // Height 2 and radius 0.5 at unit scale leave a half core of 0.5; a height below the diameter
  // collapses to a sphere.
  const float halfCore = std::fmax(Height * along * 0.5f - radius, 0.0f);
  Vector3 localAxis;
  localAxis[axis] = 1.0f;
  const Vector3 center = t.TransformPoint(Center);
  const Vector3 worldAxis = t.Rotation() * localAxis;
  return CollisionShape::Round(center - worldAxis * halfCore, center + worldAxis * halfCore, radius);
}

}  // namespace Stonemere
