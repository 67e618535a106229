#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

// A collider's shape in scene space for one physics step. Spheres and capsules are "round":
// the segment A..B swept by Radius (A == B for a sphere). Boxes are oriented boxes.
struct CollisionShape {
  enum class Kind { Round, Box };
  Kind What = Kind::Round;
  Vector3 A, B;
  float Radius = 0.0f;
  Vector3 Center;
  Quaternion Rotation;
  Vector3 HalfExtents;

  static CollisionShape Round(Vector3 a, Vector3 b, float radius) {
    CollisionShape s;
    s.What = Kind::Round;
    s.A = a;
    s.B = b;
    s.Radius = radius;
    s.Center = (a + b) * 0.5f;
    return s;
  }
  static CollisionShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    CollisionShape s;
    s.What = Kind::Box;
    s.Center = center;
    s.Rotation = rotation;
    s.HalfExtents = halfExtents;
    return s;
  }

  // Axis-aligned bounds.
  void Bounds(Vector3& min, Vector3& max) const {
    if (What == Kind::Round) {
      const Vector3 r{Radius, Radius, Radius};
      min = Vector3::Min(A, B) - r;
      max = Vector3::Max(A, B) + r;
      return;
    }
    Vector3 extent;
    for (int axis = 0; axis < 3; ++axis) {
      Vector3 local;
      local[axis] = 1.0f;
      const Vector3 world = Rotation * local;
      extent += Vector3{std::fabs(world.x), std::fabs(world.y), std::fabs(world.z)} * HalfExtents[axis];
    }
    min = Center - extent;
    max = Center + extent;
  }

  // The smallest half-size of the shape: how far it may move in one sub-step without tunnelling.
  float Thickness() const {
    if (What == Kind::Round) return Radius;
    return std::fmin(HalfExtents.x, std::fmin(HalfExtents.y, HalfExtents.z));
  }
};

}  // namespace Stonemere
