#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "navigation/NavWorldTest.h"

namespace Stonemere {
namespace {

using Testing::NavWorldTest;

float PathLength(Vector3 from, const std::vector<Vector3>& corners) {
  float length = 0.0f;
  for (Vector3 c : corners) {
    length += Vector3::Distance(from, c);
    from = c;
  }
  return length;
}

TEST_F(NavWorldTest, APathGoesAroundAWallAndEndsOnTheGoal) {
  Floor();
  Box(10, 10, 1, 3, 0, 12, stone);  // open at z 13 to 15 only
  mesh->FinishPendingTiles();
  EXPECT_EQ(mesh->TileCount(), 2);

  std::vector<Vector3> corners;
  ASSERT_TRUE(PathExists({5.5f, 1, 3.5f}, {15.5f, 1, 3.5f}, &corners));
  ASSERT_FALSE(corners.empty());
  EXPECT_NEAR(corners.back().x, 15.5f, 0.05f);
  EXPECT_NEAR(corners.back().z, 3.5f, 0.05f);
  // Round the wall's end, keeping the agent's radius off it.
  float farthest = 0.0f;
  for (Vector3 c : corners) farthest = std::max(farthest, c.z);
  EXPECT_GE(farthest, 13.2f);
  EXPECT_GT(PathLength({5.5f, 1, 3.5f}, corners), 2 * 9.0f);
  EXPECT_FALSE(mesh->LineOfSight({5.5f, 1, 3.5f}, {15.5f, 1, 3.5f}));
  EXPECT_TRUE(mesh->LineOfSight({5.5f, 1, 14.5f}, {15.5f, 1, 14.5f}));
}

// What lies across the floor at x 10 to 12, and whether an agent gets over it.
struct Obstacle {
  const char* What;
  int StepHeight;   // solid blocks on the floor (x >= 10 raised by that much when Raise)
  bool Raise;       // a step up: everything from x 10 on is higher
  int GapWidth;     // blocks of floor taken out down to the pit's bottom
  bool Water;       // a water-filled trench, its bottom as deep as the floor
  bool Crossable;
};

class NavObstacleTest : public NavWorldTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(NavObstacleTest, ReachesTheFarSideOnlyWhereAWalkerCould) {
  const Obstacle& o = GetParam();
  Floor();
  if (o.Raise) Box(10, 31, 1, o.StepHeight, 0, 15, stone);
  if (o.GapWidth > 0) Box(10, 9 + o.GapWidth, -1, 0, 0, 15, 0);  // a pit two deep, its bottom at -2
  if (o.Water) Box(10, 12, 0, 0, 0, 15, water);                   // the floor under it at -1
  mesh->FinishPendingTiles();

  const float farY = 1.0f + float(o.Raise ? o.StepHeight : 0);
  std::vector<Vector3> corners;
  EXPECT_EQ(PathExists({5.5f, 1, 8.5f}, {20.5f, farY, 8.5f}, &corners), o.Crossable) << o.What;
  if (!o.Crossable && !corners.empty()) {
    EXPECT_LT(corners.back().x, 10.0f) << o.What << ": the path ends on the near side";
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, NavObstacleTest,
                         ::testing::Values(Obstacle{"flat floor", 0, false, 0, false, true},
                                           Obstacle{"one-block step", 1, true, 0, false, true},
                                           Obstacle{"two-block step", 2, true, 0, false, false},
                                           Obstacle{"one-block gap", 0, false, 1, false, false},
                                           Obstacle{"two-block gap", 0, false, 2, false, false},
                                           Obstacle{"water trench", 0, false, 0, true, false}),
                         [](const auto& info) {
                           std::string name = info.param.What;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST_F(NavWorldTest, AMinedTunnelBecomesWalkableOnceItsTilesRebuild) {
  Floor();
  Box(8, 20, 1, 4, 0, 15, stone);  // a hill four high across the whole floor
  mesh->FinishPendingTiles();
  const Vector3 from{4.5f, 1, 8.5f}, to{26.5f, 1, 8.5f};
  ASSERT_FALSE(PathExists(from, to));

  // Mined by hand, one block wide, straight through; the tiles of both columns see it through
  // their chunks' revisions, in the mesh's own updates.
  const auto waitForTiles = [&] {
    EXPECT_FALSE(mesh->TileIsCurrent({0, 0}) && mesh->TileIsCurrent({1, 0}));
    for (int frame = 0; frame < 3000 && !(mesh->TileIsCurrent({0, 0}) && mesh->TileIsCurrent({1, 0})); ++frame) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(mesh->TileIsCurrent({0, 0}) && mesh->TileIsCurrent({1, 0}));
  };
  const auto mineRow = [&](int y) {
    for (int x = 8; x <= 20; ++x) ASSERT_TRUE(world.VoxelDestroy({x + 0.5, y + 0.5, 8.5}));
    waitForTiles();
  };
  mineRow(1);
  EXPECT_FALSE(PathExists(from, to)) << "one block high is too low for the agent";
  mineRow(2);

  std::vector<Vector3> corners;
  ASSERT_TRUE(PathExists(from, to, &corners));
  for (Vector3 c : corners) EXPECT_NEAR(c.z, 8.5f, 0.45f) << "inside the tunnel";

  // A block placed back in it (on the second column's side) closes it again.
  ASSERT_TRUE(world.VoxelPlace({18.5, 1.5, 8.5}, stone, Color32{}));
  waitForTiles();
  EXPECT_FALSE(PathExists(from, to));
}

TEST_F(NavWorldTest, NearestPointFindsTheFloorAndNothingFarFromItOrUnderWater) {
  Floor();
  Box(20, 27, 0, 0, 4, 11, water);  // a pond, its bottom at -1
  mesh->FinishPendingTiles();
  Vector3 onMesh;
  EXPECT_FALSE(mesh->FindNearestPoint({23.5f, 0.0f, 7.5f}, onMesh, 1.0f)) << "a spawn in the pond";
  ASSERT_TRUE(mesh->FindNearestPoint({6.5f, 2.5f, 6.5f}, onMesh));
  EXPECT_NEAR(onMesh.y, 1.0f, 0.05f);
  EXPECT_FALSE(mesh->FindNearestPoint({6.5f, 12.0f, 6.5f}, onMesh));
  EXPECT_FALSE(mesh->FindNearestPoint({60.5f, 1.0f, 6.5f}, onMesh));
}

}  // namespace
}  // namespace Stonemere
