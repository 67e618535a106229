/*
 * A half-line from an origin; GetPoint takes distances in scene units because the constructor
 * scales the direction to length one.
 */
#pragma once
#include "platform/math/Vector3.h"

namespace Stonemere {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // kept normalised

  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Stonemere
