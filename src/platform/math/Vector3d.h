/*
 * Double-precision counterpart of Vector3, for positions whose coordinates grow too large for
 * float to keep fine detail. Conversions in both directions have to be written out, so precision
 * is not lost unnoticed.
 */
#pragma once
#include <cmath>

#include "platform/math/Vector3.h"

namespace Stonemere {

// Double-precision vector in world coordinates (the voxel world's own space).
struct Vector3d {
  double x = 0.0, y = 0.0, z = 0.0;

  constexpr Vector3d() = default;
  constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  // Only widens the numbers: it applies no origin offset, so a scene position does not become a
  // world position this way.
  constexpr explicit Vector3d(Vector3 v) : x(v.x), y(v.y), z(v.z) {}

  static constexpr Vector3d Zero() { return {0, 0, 0}; }

  constexpr Vector3d operator+(Vector3d o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3d operator-(Vector3d o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3d operator-() const { return {-x, -y, -z}; }
  constexpr Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3d& operator+=(Vector3d o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3d& operator-=(Vector3d o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3d&) const = default;

  double Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr double SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3d Normalized() const {
    const double m = Magnitude();
    // The cutoff is far below the 1e-5 of Vector3, so much shorter vectors still give a direction.
    return m > 1e-12 ? *this / m : Vector3d{};
  }
  static constexpr double Dot(Vector3d a, Vector3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static double Distance(Vector3d a, Vector3d b) { return (a - b).Magnitude(); }
  // Narrowing rounds each component: near 1000000 floats are 0.0625 apart, so 1000000.03 becomes
  // 1000000.
  constexpr Vector3 ToVector3() const { return {float(x), float(y), float(z)}; }
};

}  // namespace Stonemere
