/*
 * Checks how an enemy's animator drives it: root motion from a clip is carried over to the body,
 * and a damped parameter nears its value step by step. The first test swaps in the small clip from
 * TurningWalk and switches the state machine off, so that the expected movement is known and
 * nothing else steers the enemy.
 */
#include "enemies/EnemyTest.h"

namespace Stonemere {
namespace {

using Testing::EnemyTest;

class EnemyRootMotionTest : public EnemyTest {};

// A clip whose root walks one block forward and turns 90 degrees (and bobs up, which the enemy
// must not follow) each second.
std::shared_ptr<const AnimatorController> TurningWalk() {
  std::string error;
  // A key holds the time, the position and the angles, so the second one means: at 1 second, up
  // 0.5, forward 1, yaw 90. The track with the empty path is the one that moves the root.
  auto controller = AnimatorController::Parse(R"({
    "Clips": [{"Name": "Walk", "Length": 1, "Loop": false,
               "Tracks": [{"Path": "", "Keys": [[0, 0, 0, 0, 0, 0, 0], [1, 0, 0.5, 1, 0, 90, 0]]}]}],
    "States": [{"Name": "Walk", "Clip": "Walk"}]
  })", "walk", error);
  EXPECT_TRUE(controller) << error;
  return controller;
}

TEST_F(EnemyRootMotionTest, RootMotionMovesTheEnemyOverTheGroundAndTurnsItOnlyWhenAsked) {
  for (const bool rotating : {false, true}) {
    Enemy enemy = MakeEnemy({0, 1, 0}, 90.0f);  // facing +X
    enemy.Manager->CurrentState = nullptr;
    enemy.Manager->IsRotatingWithRootMotion = rotating;
    enemy.Animation->Animator->Controller = TurningWalk();
    Step();
    // Runs past the end of the clip, which lasts 1 second and does not loop, so the enemy has made
    // the full movement exactly once.
    RunFor(1.2);
    const Transform& body = enemy.Object->GetTransform();
    const Vector3 moved = body.Position() - Vector3{0, 1, 0};
    if (!rotating) {
      EXPECT_NEAR(moved.x, 1.0f, 0.05f) << "one block along its own forward";
    } else {
      EXPECT_GT(moved.x, 0.5f) << "forward, bending round as it turns";
      // A yaw of 90 faces +X and 180 faces -Z, so turning on the way bends the path towards
      // negative z.
      EXPECT_LT(moved.z, -0.2f);
    }
    EXPECT_NEAR(body.Position().y, 1.0f, 1e-4f) << "the ground keeps it, not the clip";
    EXPECT_NEAR(body.EulerAngles().y, rotating ? 180.0f : 90.0f, 2.0f);
    const Transform& model = enemy.Animation->GetTransform();
    // The motion belongs to the body; if the model took it as well, it would drift away from its
    // parent.
    EXPECT_EQ(model.LocalPosition(), Vector3{}) << "the model stays where it hangs on the body";
    GameObject::Destroy(*enemy.Object);
    Step();
  }
}

TEST_F(EnemyRootMotionTest, ADampedParameterGlidesToItsValueWithoutOvershooting) {
  Enemy enemy = MakeEnemy({0, 1, 0});
  Animator& animator = *enemy.Animation->Animator;
  float highest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    animator.SetFloat("Vertical", 1.0f, 0.1f, 1.0f / 60.0f);
    // The peak is kept because a value that shot past 1 and came back would look right at the end.
    highest = std::max(highest, animator.GetFloat("Vertical"));
    // The third call, 0.05 seconds in and so half the damping time of 0.1.
    if (frame == 2) {
      EXPECT_LT(animator.GetFloat("Vertical"), 0.5f) << "not at once";
    }
  }
  EXPECT_NEAR(animator.GetFloat("Vertical"), 1.0f, 0.01f);
  EXPECT_LE(highest, 1.0f);
}

}  // namespace
}  // namespace Stonemere
