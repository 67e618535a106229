/*
 * Walks, jumps, flies and swims the player through small hand-built scenes and checks where its
 * feet come to rest. A test lays out blocks or box colliders, spawns the player, sets input fields
 * and runs 50 Hz frames, often letting the player settle first to get a reference position.
 * Walking sets MoveInputAxis and anyAxisButtonPressed together, and both hold until they are
 * cleared. Two tests cover the wait that keeps the player disabled while its chunk is not drawn.
 */
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerTestWorld.h"

namespace Stonemere {
namespace {

class LocomotionTest : public Testing::PlayerTestWorld {};

TEST_F(LocomotionTest, RestsOnATwentyDegreeSlopeWithoutSliding) {
  GameObject& slope = Create("Slope");
  slope.GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 20.0f));
  slope.AddComponent<BoxCollider>().Size = {30.0f, 1.0f, 30.0f};
  // The box is 1 thick and tilted by 20 degrees, so above its centre the surface lies at 0.5 / cos
  // 20, about 0.53; the feet start just over it.
  SpawnPlayer({0.0f, 0.6f, 0.0f});
  Run(1.5);
  const Vector3 settled = player->GetTransform().Position();
  Run(2.0);
  EXPECT_LT((player->GetTransform().Position() - settled).Magnitude(), 0.02f);
  EXPECT_EQ(player->_stepsSinceLastGrounded, 0);
}

TEST_F(LocomotionTest, AVOfTwoSteepFacesCountsAsGround) {
  // The faces mirror each other about x = 0, where the player drops in, so neither side is
  // favoured.
  for (float roll : {35.0f, -35.0f}) {
    GameObject& face = Create("Face");
    face.GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, roll));
    face.GetTransform().SetPosition({roll > 0 ? -2.0f : 2.0f, 0.0f, 0.0f});
    face.AddComponent<BoxCollider>().Size = {4.0f, 0.5f, 10.0f};
  }
  SpawnPlayer({0.0f, 3.0f, 0.0f});
  Run(2.0);
  const Vector3 settled = player->GetTransform().Position();
  EXPECT_EQ(player->_stepsSinceLastGrounded, 0);
  input->Jump = true;  // a jump needs ground: the crevasse gives it
  Run(0.2);
  EXPECT_FALSE(input->Jump);
  // A cleared Jump alone does not prove a jump, as a press in mid-air is used up too; the rise
  // does.
  EXPECT_GT(player->GetTransform().Position().y, settled.y + 0.5f);
}

class StepTest : public LocomotionTest {
 protected:
  Vector3 WalkAtWall(int height) {
    Floor(-4, 12, 0, -4, 4, stone);
    for (int z = -4; z <= 4; ++z)
      for (int y = 1; y <= height; ++y) Floor(4, 12, y, z, z, stone);
    SpawnPlayer({0.5f, 1.0f, 0.5f});
    player->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // facing +x
    // The body turns toward the look in first person, so both get the same yaw; a look left at 0
    // would steer the walk away from the wall.
    player->MouseLook.SetRotation(0.0f, 90.0f);
    input->MoveInputAxis = {0.0f, 1.0f};
    input->anyAxisButtonPressed = true;
    Run(2.0);
    return Feet();
  }
};

TEST_F(StepTest, WalksUpAOneBlockStepWithoutJumping) {
  const Vector3 feet = WalkAtWall(1);
  EXPECT_NEAR(feet.y, 2.0f, 0.05f);
  EXPECT_GT(feet.x, 4.1f);
}

TEST_F(StepTest, StopsAtATwoBlockWall) {
  const Vector3 feet = WalkAtWall(2);
  EXPECT_NEAR(feet.y, 1.0f, 0.05f);
  // The wall's face is at x = 4 and the body reaches 0.4 out from its centre, so the feet stop at
  // 3.6.
  EXPECT_NEAR(feet.x, 4.0f - 0.4f, 0.02f);
}

TEST_F(LocomotionTest, JumpReachesTheDefaultHeightOnlyFromTheGround) {
  Floor(-4, 4, 0, -4, 4, stone);
  SpawnPlayer({0.5f, 1.0f, 0.5f});
  Run(0.5);
  const float ground = Feet().y;
  input->Jump = true;
  float peak = ground, airborneVelocity = 0.0f;
  for (int i = 0; i < 110; ++i) {
    Step(1, 0.02);
    peak = std::fmax(peak, Feet().y);
    if (i == 30) {  // falling now: a second press is used up without a jump
      airborneVelocity = player->_rigidbody->Velocity.y;
      input->Jump = true;
    }
    // One frame after the press the flag is gone and the fall is still speeding up; a jump would
    // have turned the velocity upward.
    if (i == 31) {
      EXPECT_FALSE(input->Jump);
      EXPECT_LT(player->_rigidbody->Velocity.y, airborneVelocity);
    }
  }
  EXPECT_NEAR(peak - ground, 3.0f, 0.2f);
  EXPECT_NEAR(Feet().y, ground, 0.05f);
}

TEST_F(LocomotionTest, FliesUpHoversAndFliesDown) {
  Floor(-4, 4, 0, -4, 4, stone);
  SpawnPlayer({0.5f, 1.0f, 0.5f});
  input->ToggleFly = true;
  Step(1, 0.02);
  input->ToggleFly = false;
  ASSERT_TRUE(player->_isFlying);
  input->FlyUpward = true;
  Run(1.0);
  const float up = Feet().y;
  EXPECT_GT(up, 1.0f + 8.0f);
  input->FlyUpward = false;
  Run(1.0);
  EXPECT_NEAR(Feet().y, up, 0.3f);
  input->FlyDown = true;
  Run(0.5);
  EXPECT_LT(Feet().y, up - 4.0f);
  input->FlyDown = false;
  input->ToggleFly = true;
  Step(1, 0.02);
  input->ToggleFly = false;
  EXPECT_FALSE(player->_isFlying);
  Run(2.0);
  EXPECT_NEAR(Feet().y, 1.0f, 0.05f);
}

TEST_F(LocomotionTest, WithoutAGravitySourceTheCharacterDoesNotFall) {
  SpawnPlayer({0.5f, 10.0f, 0.5f});
  scene().Find("Gravity")->SetActive(false);
  Run(1.0);
  EXPECT_NEAR(Feet().y, 10.0f, 0.3f);
}

TEST_F(LocomotionTest, ChunkWaitReleasesTheUndrawnPlayerAfterTwentyChecks) {
  Floor(-4, 4, 0, -4, 4, stone);
  // Builds the rig directly because SpawnPlayer would mark the chunk as drawn; 1.9 is the feet
  // height of 1 plus the 0.9 offset.
  player = &BuildPlayerRig(scene(), world, camera, {0.5f, 1.9f, 0.5f});  // its chunk exists but is not drawn
  player->StartOnFlat = false;
  player->SetInputController(input);
  // Released after the twentieth check, about 4 s on; a fall test in the still undrawn chunk
  // then freezes it again.
  double releasedAt = -1.0;
  // 250 frames cap the wait at 5 s, and a player that is not let go leaves releasedAt at -1, which
  // fails the lower bound.
  for (int frame = 0; frame < 250 && releasedAt < 0.0; ++frame) {
    Step(1, 0.02);
    if (player->Enabled()) releasedAt = frame * 0.02;
  }
  EXPECT_GE(releasedAt, 3.95);
  EXPECT_LE(releasedAt, 4.5);
  MarkAllRendered();
  Run(0.5);
  EXPECT_TRUE(player->Enabled());
}

TEST_F(LocomotionTest, AHeldPlayerStaysPutOverAnUndrawnChunkAndIsLetDownOntoItsFloor) {
  Floor(0, 3, 20, 0, 3, stone);  // a ledge in a drawn chunk
  SpawnPlayer({1.5f, 21.0f, 1.5f});
  // Has to come after SpawnPlayer, whose MarkAllRendered would otherwise count this chunk as
  // drawn.
  Floor(0, 12, 0, 0, 3, stone);  // the floor below, in a chunk that is not drawn yet
  player->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  player->MouseLook.SetRotation(0.0f, 90.0f);
  input->MoveInputAxis = {0.0f, 1.0f};
  input->anyAxisButtonPressed = true;
  for (int frame = 0; frame < 300 && player->Enabled(); ++frame) Step(1, 0.02);
  ASSERT_FALSE(player->Enabled()) << "walked off the ledge without being held";
  input->MoveInputAxis = {};
  input->anyAxisButtonPressed = false;
  const Vector3 held = Feet();
  EXPECT_LT(held.y, 16.0f);
  // Twenty checks take about 4 s, so they are about 0.2 s apart and 3 s holds some fifteen of
  // them.
  Run(3.0);  // less than the wait's twenty checks
  EXPECT_FALSE(player->Enabled());
  EXPECT_LT((Feet() - held).Magnitude(), 1e-3f);
  MarkAllRendered();
  // Slightly longer than one check interval, so a check sees the chunk as drawn.
  Run(0.25);
  EXPECT_TRUE(player->Enabled());
  Run(3.0);
  EXPECT_NEAR(Feet().y, 1.0f, 0.05f);
  EXPECT_GT(Feet().x, 3.0f);
}

TEST_F(LocomotionTest, HoldingJumpInDeepWaterRisesAndClimbsOutOntoABankOneBlockUp) {
  Floor(-4, 8, 0, -4, 4, stone);
  for (int x = -4; x <= 3; ++x)
    for (int y = 1; y <= 4; ++y) Floor(x, x, y, -4, 4, water);  // its surface at y = 5
  for (int y = 1; y <= 5; ++y) Floor(4, 8, y, -4, 4, stone);    // the bank's top at y = 6
  SpawnPlayer({0.5f, 1.6f, 0.5f});  // sunk well under the surface
  player->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // facing the bank
  player->MouseLook.SetRotation(0.0f, 90.0f);
  Run(1.0);
  EXPECT_LT(Feet().y, 3.0f) << "floated up without being asked";
  input->MoveInputAxis = {0.0f, 1.0f};
  input->anyAxisButtonPressed = true;
  input->FlyUpward = true;  // the jump key, held
  input->Jump = true;
  // Stops once the feet are over the bank, since walking on could carry the player off its far
  // edge at x = 9; 250 frames are the limit.
  for (int frame = 0; frame < 250 && !(Feet().x > 4.6f && Feet().y > 5.5f); ++frame) Step(1, 0.02);
  input->MoveInputAxis = {};
  input->anyAxisButtonPressed = false;
  input->FlyUpward = false;
  Run(1.0);
  EXPECT_NEAR(Feet().y, 6.0f, 0.05f);
  EXPECT_GT(Feet().x, 4.4f);
  EXPECT_LT(Feet().x, 8.0f);
  EXPECT_FALSE(player->IsInWater);
}

}  // namespace
}  // namespace Stonemere
