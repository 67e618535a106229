/*
 * Turns the box's size, centre and transform into a scene-space oriented box each time it is
 * asked.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace Stonemere {

CollisionShape BoxCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 scale = t.LossyScale();
  // The absolute value keeps mirrored scales usable: size 2 at scale -3 gives a half extent of 3.
  const Vector3 half{std::fabs(Size.x * scale.x) * 0.5f, std::fabs(Size.y * scale.y) * 0.5f,
                     std::fabs(Size.z * scale.z) * 0.5f};
  return CollisionShape::Box(t.TransformPoint(Center), t.Rotation(), half);
}

}  // namespace Stonemere
