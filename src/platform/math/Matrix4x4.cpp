/*
 * Builds, combines and applies 4×4 transforms for column vectors, so in a product the right-hand
 * matrix acts first. The simple factories start from the identity that a default matrix holds and
 * overwrite a few entries; TRS and View chain them with operator*. The two projections take the
 * eye space made by View, with the camera looking down -Z, to clip space. Points go through
 * MultiplyPoint or MultiplyPoint3x4, directions through MultiplyVector.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace Stonemere {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.At(0, 0) = s.x;
  r.At(1, 1) = s.y;
  r.At(2, 2) = s.z;
  return r;
}

// The columns are the images of the three axes under q, so the matrix turns vectors exactly as the
// quaternion's own operator* does, up to rounding.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 r;
  const Vector3 cx = q * Vector3::Right(), cy = q * Vector3::Up(), cz = q * Vector3::Forward();
  r.At(0, 0) = cx.x; r.At(1, 0) = cx.y; r.At(2, 0) = cx.z;
  r.At(0, 1) = cy.x; r.At(1, 1) = cy.y; r.At(2, 1) = cy.z;
  r.At(0, 2) = cz.x; r.At(1, 2) = cz.y; r.At(2, 2) = cz.z;
  return r;
}

// Scale acts first and translation last. With t = (5, 0, 0), no rotation and a scale of 2, the
// point (1, 0, 0) goes to 2 and then 7; scaling last would give 12.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) { return Translate(t) * Rotate(r) * Scale(s); }

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
  // World to camera, then flip Z: the game looks down +Z, OpenGL's eye space down -Z.
  Matrix4x4 flip = Scale({1, 1, -1});
  // The inverse of translate-after-rotate is the two inverses in reverse order, which avoids the
  // general Inverse. For an unrotated camera at z = -10, the world origin moves to z = 10 and the
  // flip makes it -10, in front of the eye.
  return flip * Rotate(Quaternion::Inverse(rotation)) * Translate(-position);
}

// The field of view is the vertical one, and aspect is width over height. Depth -n maps to -1 and
// -f to 1: with n = 1 and f = 3, z = -3 gives (6 - 3) / 3 = 1. The planes must differ and aspect
// must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  Matrix4x4 r;
  const float t = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  // A new matrix is the identity; its last diagonal 1 would otherwise remain and add to w, which
  // has to be exactly -z.
  for (float& v : r.m) v = 0.0f;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  r.At(2, 2) = -(f + n) / (f - n);
  r.At(2, 3) = -2.0f * f * n / (f - n);
  r.At(3, 2) = -1.0f;
  return r;
}

// Maps the box linearly to -1..1 and leaves the bottom row alone, so w stays 1. With l = 0 and rt
// = 800, x = 0 goes to -1 and x = 800 to 1. Passing b larger than t turns y upside down, as for
// coordinates that grow downwards.
Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.At(0, 0) = 2.0f / (rt - l);
  r.At(1, 1) = 2.0f / (t - b);
  r.At(2, 2) = -2.0f / (f - n);
  r.At(0, 3) = -(rt + l) / (rt - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, col);
      r.At(row, col) = s;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
  const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
  const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
  const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  // With w = 0, as for a point in the eye plane of a perspective matrix, the undivided values are
  // returned. Points behind that eye have a negative w, so the divide flips their x and y.
  return w != 0.0f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
}

// Skips w, so it agrees with MultiplyPoint only while the bottom row is 0, 0, 0, 1. TRS, View and
// Orthographic keep that row; Perspective does not.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the fourth column, so translation has no effect. Scale still changes the length; the
// result is not normalized.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion; fine for the handful of inversions per frame we do.
  const float* a = m;
  // Holds the transposed cofactors, still to be divided by the determinant. The formula works on
  // storage indices whichever way they are read, because the inverse of a transpose is the
  // transpose of the inverse.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A singular matrix, such as one with a zero scale, yields the identity, which the caller cannot
  // tell from a real result.
  if (det == 0.0f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace Stonemere
