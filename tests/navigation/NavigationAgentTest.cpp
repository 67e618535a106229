/*
 * Runs agents over a small voxel floor and checks where they end up, how they turn and how they
 * keep clear of walls and of each other. The fixture lays the floor and builds its navigation
 * tiles before a test starts; a test then adds agents, steps the engine once so that they join the
 * mesh, and only after that sets destinations. Positions are feet, so y = 1 stands on the floor's
 * top cells at y = 0. Frames advance only through Step and RunFor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "navigation/NavWorldTest.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/voxel/FloatingOrigin.h"

namespace Stonemere {
namespace {

using Testing::NavWorldTest;

class NavAgentTest : public NavWorldTest {
 protected:
  void SetUp() override {
    // The base has to run first: it looks up the stone type and creates the mesh, and Floor and
    // FinishPendingTiles need both.
    NavWorldTest::SetUp();
    Floor();
    mesh->FinishPendingTiles();
  }
  // The agent is not on the mesh yet when this returns; it joins in its first update, so callers
  // step once before SetDestination.
  NavigationAgent& Agent(const char* name, Vector3 feet) {
    GameObject& object = Create(name);
    object.GetTransform().SetPosition(feet);
    return object.AddComponent<NavigationAgent>();
  }
  float FlatDistance(const NavigationAgent& a, const NavigationAgent& b) {
    const Vector3 d = a.GetTransform().Position() - b.GetTransform().Position();
    return std::hypot(d.x, d.z);
  }
};

TEST_F(NavAgentTest, WalksToItsDestinationAndStopsWithinTheStoppingDistance) {
  NavigationAgent& agent = Agent("walker", {3.5f, 1, 8.5f});
  agent.stoppingDistance = 1.5f;
  agent.updateRotation = false;  // its owner turns it
  EXPECT_FALSE(agent.SetDestination({25.5f, 1, 8.5f})) << "not on the mesh before its first update";
  Step();
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({25.5f, 1, 8.5f}));
  // The floor ends at z = 16. A refused destination leaves the earlier one in force, as the checks
  // below rely on.
  EXPECT_FALSE(agent.SetDestination({25.5f, 1, 40.5f})) << "no mesh near that point";
  Step(10);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_GT(agent.DesiredVelocity().x, 1.0f) << "heading for the destination";
  EXPECT_NEAR(agent.DesiredVelocity().z, 0.0f, 0.3f);
  // The way is straight along X, so the distance left is simply the difference in x.
  EXPECT_NEAR(agent.RemainingDistance(), 25.5f - agent.GetTransform().Position().x, 0.3f);

  RunFor(12.0);
  const Vector3 at = agent.GetTransform().Position();
  EXPECT_NEAR(at.x, 25.5f - 1.5f, 0.6f) << "stopped short by the stopping distance";
  EXPECT_NEAR(at.y, 1.0f, 0.05f);
  EXPECT_EQ(agent.DesiredVelocity().SqrMagnitude(), 0.0f);
  EXPECT_TRUE(agent.HasPath()) << "the destination is kept";
  EXPECT_LT(Quaternion::Angle(agent.GetTransform().Rotation(), Quaternion::Identity()), 0.01f)
      << "it never turned its object";
}

TEST_F(NavAgentTest, AnAgentTurnsAlongItsWayWhenLeftToIt) {
  NavigationAgent& agent = Agent("walker", {3.5f, 1, 8.5f});
  Step();
  ASSERT_TRUE(agent.SetDestination({3.5f, 1, 14.5f}));
  RunFor(1.0);
  const Vector3 forward = agent.GetTransform().Forward();
  EXPECT_GT(forward.z, 0.9f);
}

TEST_F(NavAgentTest, AnAgentWalksThroughATunnelOneBlockWideAndTwoHigh) {
  Box(8, 20, 1, 4, 0, 15, stone);
  // Type 0 empties cells: this carves the tunnel at z 8 to 9, with its middle at 8.5, through the
  // hill just placed.
  Box(8, 20, 1, 2, 8, 8, 0);
  // SetUp built the tiles for the bare floor, so they have to be rebuilt before the agent plans
  // its way.
  mesh->FinishPendingTiles();
  NavigationAgent& agent = Agent("walker", {4.5f, 1, 8.5f});
  Step();
  ASSERT_TRUE(agent.SetDestination({26.5f, 1, 8.5f}));
  float widest = 0.0f;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Step();
    const Vector3 at = agent.GetTransform().Position();
    if (at.x > 8.0f && at.x < 21.0f) widest = std::max(widest, std::abs(at.z - 8.5f));
  }
  EXPECT_NEAR(agent.GetTransform().Position().x, 26.5f, 0.3f);
  EXPECT_LT(widest, 0.2f) << "it kept to the middle of the tunnel";
}

// The floating origin moves the scene under a walking agent, as the world does when the
// player wanders far: the agent keeps heading for the same place in the world.
TEST_F(NavAgentTest, AShiftOfTheOriginKeepsTheDestinationInTheWorld) {
  // The pivot is global and would leak into other tests, so it is kept here and put back at the
  // end.
  const Vector3d pivot = FloatingOrigin::Pivot();
  NavigationAgent& agent = Agent("walker", {3.5f, 1, 8.5f});
  agent.stoppingDistance = 1.0f;
  Step();
  ASSERT_TRUE(agent.SetDestination({25.5f, 1, 8.5f}));
  RunFor(2.0);
  const Vector3 shift{-32.0f, 0.0f, 16.0f};
  // Pivot and object have to move by the same shift with no frame in between; otherwise the agent
  // would seem to have been moved in the world.
  FloatingOrigin::SetPivot(pivot + Vector3d{shift.x, 0.0, shift.z});
  agent.GetTransform().SetPosition(agent.GetTransform().Position() + shift);
  EXPECT_NEAR(agent.Destination().x, 25.5f + shift.x, 1e-3f);
  EXPECT_NEAR(agent.RemainingDistance(), 25.5f - (agent.GetTransform().Position().x - shift.x), 0.3f);
  RunFor(10.0);
  // Convert before the pivot is put back: a scene x near -7.5 is 24.5 in the world only under the
  // shifted pivot.
  const Vector3d at = FloatingOrigin::SceneToWorld(agent.GetTransform().Position());
  FloatingOrigin::SetPivot(pivot);
  EXPECT_NEAR(at.x, 25.5 - 1.0, 0.6);
  EXPECT_NEAR(at.z, 8.5, 0.3);
}

TEST_F(NavAgentTest, TwoAgentsHeadingThroughEachOtherDoNotOverlap) {
  NavigationAgent& a = Agent("a", {4.5f, 1, 8.0f});
  NavigationAgent& b = Agent("b", {27.5f, 1, 8.0f});
  Step();
  ASSERT_TRUE(a.SetDestination({27.5f, 1, 8.0f}));
  ASSERT_TRUE(b.SetDestination({4.5f, 1, 8.0f}));
  float closest = 100.0f;
  for (int frame = 0; frame < 60 * 15; ++frame) {
    Step();
    closest = std::min(closest, FlatDistance(a, b));
  }
  // Their radii are 0.4: a little give while they push past, never through each other.
  EXPECT_GE(closest, 0.7f);
  EXPECT_NEAR(a.GetTransform().Position().x, 27.5f, 0.5f);
  EXPECT_NEAR(b.GetTransform().Position().x, 4.5f, 0.5f);
}

TEST_F(NavAgentTest, AnObjectMovedByOthersIsFollowedAndADisabledAgentLeavesTheCrowd) {
  NavigationAgent& agent = Agent("walker", {3.5f, 1, 8.5f});
  Step();
  ASSERT_TRUE(agent.IsOnNavMesh());
  agent.GetTransform().SetPosition({20.5f, 1, 4.5f});  // a teleport
  Step();
  // The agent takes over the object's new place instead of pulling it back to its own.
  EXPECT_NEAR(agent.GetTransform().Position().x, 20.5f, 0.05f);
  EXPECT_NEAR(agent.NextPosition().z, 4.5f, 0.05f);

  agent.SetEnabled(false);
  // Leaving the mesh takes effect at once, but coming back needs an update, hence the Step after
  // enabling.
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5.5f, 1, 5.5f}));
  agent.SetEnabled(true);
  Step();
  EXPECT_TRUE(agent.IsOnNavMesh());
}

}  // namespace
}  // namespace Stonemere
