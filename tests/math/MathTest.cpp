/*
 * Pins down the conventions of the rotation, angle and matrix helpers by comparing their results
 * with values worked out by hand. Vectors are compared one component at a time within a tolerance,
 * since the sines and cosines involved leave rounding errors. The tests share no state and can run
 * in any order. Together they fix the left-handed axes, the order of the Euler turns and the way
 * angles wrap.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

using namespace Stonemere;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, QuarterTurnAboutYFollowsTheGameConvention) {
  const Quaternion q = Quaternion::Euler(0, 90, 0);
  // A positive turn about Y takes +X to -Z and +Z to +X, so a flipped sign or handedness fails
  // here; AngleAxis has to agree with Euler.
  ExpectNear(q * Vector3(1, 0, 0), {0, 0, -1});
  ExpectNear(q * Vector3(0, 0, 1), {1, 0, 0});
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3(1, 0, 0), {0, 0, -1});
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Forward pitched down 30° by X, then yawed 90° by Y: points along +X and down.
  const Vector3 v = Quaternion::Euler(30, 90, 0) * Vector3::Forward();
  // The pitch turns (0, 0, 1) into (0, -0.5, 0.866); the yaw then swings the Z part onto X, giving
  // (0.866, -0.5, 0).
  ExpectNear(v, {std::cos(30 * Mathf::Deg2Rad), -std::sin(30 * Mathf::Deg2Rad), 0});
  // Z roll first: up rolled 90° about forward points to -X, then yaw 90° about Y takes -X to +Z.
  ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::Up(), {0, 0, 1});
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 10, 0}, {0, 270, 0}, {45, 180, 90}, {300, 5, 355}};
  for (Vector3 e : cases) {
    const Vector3 back = Quaternion::Euler(e).EulerAngles();
    const Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    // The rotations are compared, not the angles, because different Euler triples can describe the
    // same rotation.
    EXPECT_LT(Quaternion::Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
  ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternion, LookRotationSlerpAndInverse) {
  const Quaternion look = Quaternion::LookRotation({1, 0, 0});
  ExpectNear(look * Vector3::Forward(), {1, 0, 0});
  ExpectNear(look * Vector3::Up(), {0, 1, 0});
  EXPECT_NEAR(look.EulerAngles().y, 90.0f, 1e-3f);

  const Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(half.EulerAngles().y, 45.0f, 1e-3f);
  const Quaternion q = Quaternion::Euler(20, 40, 60);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3});
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0, 90)), 90.0f, 1e-3f);
}

TEST(Mathf, AngleAndStepHelpers) {
  struct Case {
    float current, target, delta;
  };
  // The result is the shorter signed way round: 10 to 350 gives -20, the whole turns in 720 drop
  // out, and a half turn comes back as +180 even from 90 to -90.
  for (Case c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{90, -90, 180}, Case{720, 30, 30}})
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << "->" << c.target;
  EXPECT_NEAR(Mathf::Repeat(370.0f, 360.0f), 10.0f, 1e-4f);
  EXPECT_NEAR(Mathf::Repeat(-10.0f, 360.0f), 350.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  // v carries the speed from one call to the next, so it has to live outside the loop.
  float v = 0.0f, x = 0.0f;
  float previous = 0.0f;
  for (int i = 0; i < 200; ++i) {
    x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, previous);
    previous = x;
  }
  EXPECT_NEAR(x, 10.0f, 0.01f);
}

TEST(Matrix4x4, TrsInverseAndProjection) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (1,
  // 2, 1).
  ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1});
  ExpectNear(m.Inverse().MultiplyPoint3x4({1, 2, 1}), {1, 0, 0});
  // A point straight ahead of an unrotated camera lands in the middle of clip space.
  const Matrix4x4 vp = Matrix4x4::Perspective(60, 1.0f, 0.1f, 100.0f) * Matrix4x4::View({0, 0, 0}, Quaternion::Identity());
  const Vector3 ndc = vp.MultiplyPoint({0, 0, 10});
  EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
  // Right of the camera is right on screen in the left-handed game space.
  EXPECT_GT(vp.MultiplyPoint({1, 0, 10}).x, 0.0f);
}
