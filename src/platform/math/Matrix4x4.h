#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

// Column-major 4×4 matrix (m[column * 4 + row]), the layout OpenGL takes directly.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // View matrix of a camera at `position` with `rotation`, looking down its +Z,
  // producing the right-handed eye space OpenGL's clip space expects.
  static Matrix4x4 View(Vector3 position, Quaternion rotation);
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
};

}  // namespace Stonemere
