/*
 * Drives the player's view through the scripted input and checks where the body, the first-person
 * look, the orbit camera and the crosshair end up. The fixture stands the player on a 13 by 13
 * stone floor; tests then write input or rotations, advance fixed frames and read the player's own
 * fields. Input stays as written until the test changes it, so a rotate delta counts again in each
 * frame it is left in place. Other cases cover handing the one camera between modes, the near clip
 * plane under a roof, and the animator parameters.
 */
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "player/AnimatorHandler.h"
#include "player/PlayerTestWorld.h"

namespace Stonemere {
namespace {

class CameraLookTest : public Testing::PlayerTestWorld {
 protected:
  void SetUp() override {
    PlayerTestWorld::SetUp();
    Floor(-6, 6, 0, -6, 6, stone);
    SpawnPlayer({0.5f, 1.0f, 0.5f});
  }
  // Wraps the yaw into 0 to 360, so a heading of -10 reads as 350.
  float BodyYaw() const { return Mathf::Repeat(player->_rigidbody->Rotation().EulerAngles().y, 360.0f); }
};

TEST_F(CameraLookTest, FirstPersonBodyTurnsTheShortWayThroughZero) {
  player->_rigidbody->SetRotation(Quaternion::Euler(0.0f, 350.0f, 0.0f));
  player->MouseLook.SetRotation(0.0f, 10.0f);
  player->_virtualCameraFirstPerson->GetTransform().SetRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f));
  for (int i = 0; i < 50; ++i) {
    Step(1, 0.02);
    const float yaw = BodyYaw();
    // From 350 to 10 the short way is 20 degrees through zero; the long way would pass yaws such
    // as 180, between the two bounds. Checking after each single step catches a detour that the
    // end value would hide.
    EXPECT_TRUE(yaw >= 349.9f || yaw <= 11.0f) << "step " << i << " yaw " << yaw;
  }
  EXPECT_NEAR(Mathf::DeltaAngle(BodyYaw(), 10.0f), 0.0f, 0.5f);
}

TEST_F(CameraLookTest, PitchStopsAtEightyDegreesAndYawWraps) {
  // The delta is far larger than the pitch range, so half a second is enough to hit the limit;
  // positive vertical input lowers XRotation, hence -80 first.
  input->CurrentRotateDeltaInput = {0.0f, 10000.0f};
  Run(0.5);
  EXPECT_FLOAT_EQ(player->MouseLook.XRotation(), -80.0f);
  input->CurrentRotateDeltaInput = {0.0f, -10000.0f};
  Run(0.5);
  EXPECT_FLOAT_EQ(player->MouseLook.XRotation(), 80.0f);
  input->CurrentRotateDeltaInput = {3000.0f, 0.0f};
  for (int i = 0; i < 100; ++i) {
    Step(1, 0.02);
    // The range is half open: a yaw that reaches 180 must come out as -180.
    EXPECT_GE(player->MouseLook.YRotation(), -180.0f);
    EXPECT_LT(player->MouseLook.YRotation(), 180.0f);
  }
}

// A mouse delta is a distance: the same motion spread over more, shorter frames turns the first-
// person look and the orbit camera just as far, and as far as it did at 60 fps.
TEST_F(CameraLookTest, TheSameMouseMotionTurnsAsFarAtAnyFrameRate) {
  const Vector2 motion{120.0f, 30.0f};  // pixels, over half a second
  auto move = [&](int fps) {
    // Half a second of frames shares out the motion: at 30 fps 15 frames carry {8, 2} each, at 60
    // fps 30 frames carry {4, 1}, and both add up to {120, 30}.
    const int frames = fps / 2;
    input->CurrentRotateDeltaInput = motion * (1.0f / float(frames));
    Step(frames, 1.0 / fps);
    input->CurrentRotateDeltaInput = {};
    Step(1, 1.0 / fps);
  };
  const float sensitivity = player->MouseLook.XSensitivity;
  // The expectations below use one factor for both axes, so the two sensitivities have to match.
  ASSERT_FLOAT_EQ(player->MouseLook.YSensitivity, sensitivity);
  for (int fps : {30, 60, 144}) {
    player->MouseLook.SetRotation(0.0f, 0.0f);
    move(fps);
    EXPECT_NEAR(player->MouseLook.YRotation(), motion.x * sensitivity / 60.0f, 1e-3f) << fps << " fps";
    EXPECT_NEAR(player->MouseLook.XRotation(), -motion.y * sensitivity / 60.0f, 1e-3f) << fps << " fps";
  }
  player->ChangeModeCamera();
  OrbitCamera& orbit = *player->_orbitCamera;
  for (int fps : {30, 60, 144}) {
    orbit.XAxisValue = 90.0f;
    orbit.YAxisValue = 0.5f;
    move(fps);
    EXPECT_NEAR(orbit.XAxisValue, 90.0f + motion.x * sensitivity / 60.0f, 1e-3f) << fps << " fps";
    // 30 pixels turn by half the sensitivity in degrees, and dividing by 160 gives the change of
    // the axis value: with a sensitivity of 2 it falls by 1 / 160, from 0.5 to 0.49375.
    EXPECT_NEAR(orbit.YAxisValue, 0.5f - motion.y * sensitivity / 60.0f / 160.0f, 1e-4f) << fps << " fps";
  }
}

// Mining the block the crosshair rests on changes what it looks at while the camera stays still:
// the chunk's new mesh being drawn makes it look again.
TEST_F(CameraLookTest, TheCrosshairLooksAgainWhenTheWorldChangesUnderAStillCamera) {
  for (int x = 0; x <= 3; ++x)
    for (int y = 1; y <= 4; ++y) {
      Put(x, y, 3, stone);
      Put(x, y, 6, stone);
    }
  MarkAllRendered();
  input->ScreenPosition = input->Input().ScreenSize() * 0.5f;
  player->forceUpdateCrosshair = 1;  // the walls went up before the crosshair's first look
  Run(1.0);
  ASSERT_TRUE(player->crosshairOnBlock);
  const Vector3Int front = player->crosshairHitInfo.Cell;
  ASSERT_EQ(front.z, 3);
  const Transform& eye = player->_camera->GetTransform();
  const Vector3 position = eye.Position();
  const Quaternion rotation = eye.Rotation();
  world->VoxelDestroy(VoxelWorld::CenterOf(front));
  Step(1, 0.02);
  MarkAllRendered();  // the renderer draws the rebuilt chunk
  Step(2, 0.02);
  // An exact match with the copies taken before the block went rules out camera movement as the
  // cause of the new look.
  ASSERT_EQ(eye.Position(), position);
  ASSERT_EQ(eye.Rotation(), rotation);
  EXPECT_EQ(player->crosshairHitInfo.Cell, (front + Vector3Int{0, 0, 3})) << "it now rests on the wall behind";
}

TEST_F(CameraLookTest, ThirdPersonKeepsItsHeadingWithoutInputAndSwitchingBackLooksAlongIt) {
  player->_rigidbody->SetRotation(Quaternion::Euler(0.0f, 37.0f, 0.0f));
  player->ChangeModeCamera();
  EXPECT_EQ(player->ModeCamera, ModeCamera::ThirdPerson);
  EXPECT_TRUE(player->_virtualCameraThirdPerson->ActiveSelf());
  EXPECT_FALSE(player->_virtualCameraFirstPerson->ActiveSelf());
  EXPECT_EQ(player->_camera->GetTransform().Parent(), &player->_virtualCameraThirdPerson->GetTransform());
  EXPECT_NEAR(player->_orbitCamera->XAxisValue, 37.0f, 0.01f);
  EXPECT_FLOAT_EQ(player->_orbitCamera->YAxisValue, 0.5f);
  Run(1.0);
  EXPECT_NEAR(BodyYaw(), 37.0f, 0.01f);
  player->ChangeModeCamera();
  EXPECT_EQ(player->ModeCamera, ModeCamera::FirstPerson);
  EXPECT_NEAR(player->MouseLook.XRotation(), 0.0f, 0.01f);
  EXPECT_NEAR(player->MouseLook.YRotation(), 37.0f, 0.01f);
  EXPECT_EQ(player->_camera->GetTransform().Parent(), &player->_virtualCameraFirstPerson->GetTransform());
}

TEST_F(CameraLookTest, MiniMapTakesTheCameraAndGivesItBackToTheCurrentMode) {
  int opened = 0, closed = 0;
  player->_openMiniMapScreen = [&] { ++opened; };
  player->_goBackScreen = [&] { ++closed; };
  // Third person is chosen first, so that a return to the first-person camera by default would
  // show up as a wrong parent.
  player->ChangeModeCamera();
  player->ToggleMiniMap(true);
  EXPECT_EQ(player->_camera->GetTransform().Parent(), &player->_virtualCameraMiniMap->GetTransform());
  EXPECT_FLOAT_EQ(world->fogDistance, 800.0f);
  player->ToggleMiniMap(false);
  EXPECT_EQ(player->_camera->GetTransform().Parent(), &player->_virtualCameraThirdPerson->GetTransform());
  EXPECT_FALSE(player->_virtualCameraMiniMap->ActiveSelf());
  EXPECT_FLOAT_EQ(world->fogDistance, world->AutomaticFogDistance());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(CameraLookTest, NearClipIsRestoredOnlyWhenItHadBeenLargerThanTheCaveValue) {
  // A roofed cave: the top-most solid height above (0, 2, 0) is the roof.
  Floor(-6, 6, 6, -6, 6, stone);
  // Chunks 1 to 8 above the cave exist but hold no blocks, so the roof at y = 6 stays the highest
  // solid cell in the column.
  for (int y = 16; y <= 128; y += 16) world->GetOrCreateChunk({0, y / 16, 0});
  struct Case {
    float UserNear, Underground, Restored;
  };
  // A near plane of 0.3 shrinks to 0.08 underground and comes back outside; 0.05 is already below
  // 0.08, so it stays as it is both ways.
  for (const Case& c : {Case{0.3f, 0.08f, 0.3f}, Case{0.05f, 0.05f, 0.05f}}) {
    camera->NearClipPlane = c.UserNear;
    // Clears the remembered value, so the 0.3 of the first case cannot leak into the second.
    player->_lastUserCameraNearClipPlane = 0.0f;
    player->CharacterChangedXZPosition({0.5f, 2.0f, 0.5f});
    EXPECT_TRUE(player->IsUnderground);
    EXPECT_FLOAT_EQ(camera->NearClipPlane, c.Underground);
    player->CharacterChangedXZPosition({0.5f, 10.0f, 0.5f});
    EXPECT_FALSE(player->IsUnderground);
    EXPECT_FLOAT_EQ(camera->NearClipPlane, c.Restored);
  }
}

TEST_F(CameraLookTest, ParametersGoToTheAnimatorOfTheCurrentMode) {
  AnimatorHandler& handler = *player->_animatorHandler;
  player->ChangeModeCamera();
  handler.SetFloat("Speed", 0.7f);
  EXPECT_FLOAT_EQ(handler._animatorThirdPerson->GetFloat("Speed"), 0.7f);
  EXPECT_FLOAT_EQ(handler._animatorFirstPerson->GetFloat("Speed"), 0.0f);
}

}  // namespace
}  // namespace Stonemere
