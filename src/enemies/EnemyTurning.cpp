/*
 * Reduces a direction to its yaw or its horizontal part, testing for near-zero length first
 * because such a vector cannot be normalised.
 */
#include "enemies/EnemyTurning.h"

namespace Stonemere {

Quaternion EnemyTurning::PureYaw(Vector3 direction) {
  if (direction.SqrMagnitude() < 1e-12f) return Quaternion::Identity();
  return Quaternion::Euler(0.0f, Quaternion::LookRotation(direction).EulerAngles().y, 0.0f);
}

Vector3 EnemyTurning::Flattened(Vector3 direction, Vector3 fallback) {
  direction.y = 0.0f;
  if (direction.SqrMagnitude() < 1e-12f) return fallback;
  return direction.Normalized();
}

}  // namespace Stonemere
