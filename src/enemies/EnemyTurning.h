#pragma once
#include "platform/math/Quaternion.h"

namespace Stonemere {

// How the states turn an enemy: towards the yaw of a direction, by a fraction of the way.
class EnemyTurning {
 public:
  // The rotation that looks along `direction` turned about the vertical only.
  static Quaternion PureYaw(Vector3 direction);
  // `direction` without its vertical part, normalised; `fallback` when nothing is left.
  static Vector3 Flattened(Vector3 direction, Vector3 fallback);
};

}  // namespace Stonemere
