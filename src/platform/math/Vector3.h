/*
 * Provides the float vector used for scene positions, directions and velocities, with an integer
 * counterpart for whole-number coordinates. Most operations take and return vectors by value, so
 * results can be chained without touching the inputs. Near-zero lengths are caught before dividing
 * and give a fixed result instead of infinities or NaN. Integer vectors become float ones only
 * through an explicit ToVector3 call.
 */
#pragma once
#include <cmath>

namespace Stonemere {

// Single-precision vector in scene coordinates: left-handed, Y up, Z forward.
struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Compares components exactly, so results that differ only by rounding are unequal; use Distance
  // with a tolerance for computed positions.
  constexpr bool operator==(const Vector3&) const = default;
  // Index 0 is x, 1 is y, and every other value reaches z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    const float m = Magnitude();
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8); a length of 1e-5 or less gives zero, which
    // callers must expect.
    return m > 1e-5f ? *this / m : Vector3{};
  }
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of arguments matters, since swapping them negates the result: Cross(Right(), Up())
  // is Forward().
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  // Here t may leave 0 to 1 and extrapolate: from 0 to 10 with t = 1.5 an axis reaches 15.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.SqrMagnitude();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (0, 2,
    // 0) gives 8 / 4 = 2 times the normal, (0, 4, 0).
    return sq < 1e-12f ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
  }
  // With a near-zero normal Project returns zero, so v comes back unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float dist = d.Magnitude();
    // Returning the target itself prevents overshoot and lets callers test for arrival with ==.
    // The zero check still matters when maxDelta is negative, as the division below would
    // otherwise be by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
  }
  // Unsigned angle in degrees.
  static float Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Dot(from, to) / denom;
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos would return
    // NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c) * 57.29577951308232f;
  }
  // Angle in degrees from `from` to `to`, signed by the turn about `axis`.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float a = Angle(from, to);
    // From Forward() to Right() about Up() the cross product points up, giving +90; the reverse
    // gives -90. Opposite vectors have a zero cross product and stay at +180.
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
  }
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  // The caller keeps velocity between calls, one variable for each smoothed value.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vector3Int&) const = default;
  // Floats hold every integer exactly only up to 16777216 in magnitude; larger ones may round.
  constexpr Vector3 ToVector3() const { return {float(x), float(y), float(z)}; }
};

}  // namespace Stonemere
