#pragma once
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace Stonemere {

// A 2D affine map: x' = A x + B y + Tx, y' = C x + D y + Ty. Interface placement is planar,
// so the canvas works with these rather than 4x4 matrices.
struct Affine2D {
  float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

  static Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotation(float degrees) {
    const float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {c, -s, s, c, 0, 0};
  }
  // Translate * Rotate * Scale, the order a placement applies them in.
  static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
    if (degrees == 0.0f) return {s.x, 0, 0, s.y, t.x, t.y};
    Affine2D m = Rotation(degrees) * Scale(s);
    m.Tx = t.x;
    m.Ty = t.y;
    return m;
  }

  Affine2D operator*(const Affine2D& o) const {
    return {A * o.A + B * o.C, A * o.B + B * o.D, C * o.A + D * o.C, C * o.B + D * o.D,
            A * o.Tx + B * o.Ty + Tx, C * o.Tx + D * o.Ty + Ty};
  }
  Vector2 Apply(Vector2 p) const { return {A * p.x + B * p.y + Tx, C * p.x + D * p.y + Ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {A * v.x + B * v.y, C * v.x + D * v.y}; }
  float Determinant() const { return A * D - B * C; }
  bool IsAxisAligned() const { return B == 0.0f && C == 0.0f; }
  // The inverse; a degenerate map (zero scale) inverts to one that sends everything to the origin.
  Affine2D Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float i = 1.0f / det;
    Affine2D r{D * i, -B * i, -C * i, A * i, 0, 0};
    r.Tx = -(r.A * Tx + r.B * Ty);
    r.Ty = -(r.C * Tx + r.D * Ty);
    return r;
  }
};

// An axis-aligned rectangle, y up.
struct UIRect {
  float X = 0, Y = 0, Width = 0, Height = 0;
  float XMax() const { return X + Width; }
  float YMax() const { return Y + Height; }
  Vector2 Min() const { return {X, Y}; }
  Vector2 Max() const { return {X + Width, Y + Height}; }
  Vector2 Size() const { return {Width, Height}; }
  Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= X && p.x <= X + Width && p.y >= Y && p.y <= Y + Height; }
  bool operator==(const UIRect&) const = default;
};

}  // namespace Stonemere
