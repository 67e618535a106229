#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace Stonemere {

class Collider;
class Rigidbody;
class GameObject;

// One point of contact as seen from the body receiving the report: the normal points from the
// other collider towards this one; a negative separation is a penetration.
struct ContactPoint {
  Vector3 Point;
  Vector3 Normal;
  float Separation = 0.0f;
  Collider* ThisCollider = nullptr;
  Collider* OtherCollider = nullptr;
};

// A contact report for one pair of colliders after a physics step.
struct Collision {
  Collider* OtherCollider = nullptr;
  Rigidbody* OtherRigidbody = nullptr;  // null for static colliders and the terrain
  GameObject* OtherGameObject = nullptr;
  Vector3 RelativeVelocity;
  std::vector<ContactPoint> Contacts;
};

// Result of a ray cast.
struct RaycastHit {
  Vector3 Point;
  Vector3 Normal;
  float Distance = 0.0f;
  Collider* HitCollider = nullptr;
};

}  // namespace Stonemere
