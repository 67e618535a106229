/*
 * Checks where the virtual cameras put themselves: an OrbitCamera around its target, pulled in by
 * colliders and turned by input axes, and a TopDownCamera that takes over the rendering camera.
 * Calling Place() positions the orbit at once from its axis values, which lets a test try many
 * angles without running frames. Running frames with Step() is what lets the input move the axes.
 */
#include <memory>
#include <vector>

#include "platform/camera/AxisInputProvider.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/TopDownCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/VoxelTerrainCollider.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"
#include "support/VoxelGrid.h"

namespace Stonemere {
namespace {

// Input that holds still: axis 0 reads X and any other axis reads Y, so a test sets the deflection
// once and it lasts for every frame.
class FixedAxes : public AxisInputProvider {
 public:
  float X = 0.0f, Y = 0.0f;
  float GetAxisValue(int axis) const override { return axis == 0 ? X : Y; }
};

class OrbitCameraTest : public Testing::EngineTest {};

TEST_F(OrbitCameraTest, SitsBehindTheTargetAtItsYawAndFollowsTheAxes) {
  GameObject& target = Create("Target");
  target.GetTransform().SetPosition({10.0f, 5.0f, -3.0f});
  GameObject& rig = Create("Orbit");
  OrbitCamera& orbit = rig.AddComponent<OrbitCamera>();
  orbit.Target = &target.GetTransform();
  orbit.XAxisValue = 90.0f;  // target heading +x: the camera sits on its -x side
  // Halfway on the vertical axis is the middle orbit, so its radius and height give the expected
  // position; 0 is the lower orbit.
  orbit.YAxisValue = 0.5f;
  orbit.Place();
  const Vector3 p = rig.GetTransform().Position();
  EXPECT_NEAR(p.x, 10.0f - orbit.MiddleOrbit.Radius, 1e-4f);
  EXPECT_NEAR(p.y, 5.0f + orbit.MiddleOrbit.Height, 1e-4f);
  EXPECT_NEAR(p.z, -3.0f, 1e-4f);
  EXPECT_GT(rig.GetTransform().Forward().x, 0.5f);

  FixedAxes axes;
  orbit.Input = &axes;
  axes.X = 1.0f;
  axes.Y = 10.0f;  // pushed far up: clamps at the lower orbit
  Step(1);
  // Thirty frames of 1/60 s make half a second, hence half of XAxisSpeed below. What the single
  // step before adds has to fit in the tolerance of one degree.
  Step(30, 1.0 / 60.0);
  EXPECT_NEAR(orbit.XAxisValue, 90.0f + 0.5f * orbit.XAxisSpeed, 1.0f);
  // Positive Y input lowers the value, here from 0.5, and the clamp makes it exactly 0 rather than
  // nearly so.
  EXPECT_FLOAT_EQ(orbit.YAxisValue, 0.0f);
  EXPECT_NEAR(rig.GetTransform().Position().y, 5.0f + orbit.LowerOrbit.Height, 1e-3f);
}

TEST_F(OrbitCameraTest, AWallBetweenTheTargetAndTheOrbitPullsTheCameraIn) {
  GameObject& target = Create("Target");
  GameObject& wall = Create("Wall");
  wall.GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
  // The wall is 0.5 thick around z = -2, so its near face is at -1.75. The camera has to stop
  // between that face and the target at 0.
  wall.AddComponent<BoxCollider>().Size = {20.0f, 20.0f, 0.5f};
  OrbitCamera& orbit = Create("Orbit").AddComponent<OrbitCamera>();
  orbit.Target = &target.GetTransform();
  orbit.XAxisValue = 0.0f;  // behind the target is -z, through the wall
  orbit.Place();
  EXPECT_GT(orbit.GetTransform().Position().z, -1.75f);
  EXPECT_LT(orbit.GetTransform().Position().z, 0.0f);
}

// A ravine one cell wide running along z, its walls six cells high; the roof covers it at
// y = 3, just over the player's head.
TEST_F(OrbitCameraTest, InARavineTheCameraNeverSitsInASolidCell) {
  // Each terrain collider is given its grid's address. Holding the grids by unique_ptr keeps those
  // addresses valid when the vector grows, and both grids live until the test ends.
  std::vector<std::unique_ptr<Testing::VoxelGrid>> grids;
  for (bool roof : {false, true}) {
    SCOPED_TRACE(roof ? "under an overhang" : "open ravine");
    Testing::VoxelGrid& grid = *grids.emplace_back(std::make_unique<Testing::VoxelGrid>());
    grid.Floor(-8, 8, 0, -8, 8);
    for (int y = 1; y <= 6; ++y) {
      // The walls fill x up to -1 and from 1, leaving only cell x = 0 open, which spans 0 to 1.
      grid.Floor(-8, -1, y, -8, 8);
      grid.Floor(1, 8, y, -8, 8);
    }
    if (roof) grid.Floor(0, 0, 3, -8, 8);
    GameObject& terrain = Create("Terrain");
    terrain.AddComponent<VoxelTerrainCollider>().SetSource(&grid);
    GameObject& target = Create("Player");
    // Half the body's height of 1.8 below 1.9 is 1.0, the top of floor cell y = 0. The head
    // reaches 2.8, just under a roof that starts at 3, and the radius of 0.4 leaves 0.1 to each
    // wall.
    target.GetTransform().SetPosition({0.5f, 1.9f, 0.5f});  // feet on the floor
    CapsuleCollider& body = target.AddComponent<CapsuleCollider>();
    body.Radius = 0.4f;
    body.Height = 1.8f;
    OrbitCamera& orbit = Create("Orbit").AddComponent<OrbitCamera>();
    orbit.Target = &target.GetTransform();
    Step(1);
    for (float pitch : {0.0f, 0.5f, 1.0f})
      for (float yaw = 0.0f; yaw < 360.0f; yaw += 15.0f) {
        orbit.XAxisValue = yaw;
        orbit.YAxisValue = pitch;
        orbit.Place();
        const Vector3 p = orbit.GetTransform().Position();
        // The near plane reaches about 0.1 around the camera: none of it may be in a wall.
        for (Vector3 d : {Vector3{}, Vector3{0.1f, 0, 0}, Vector3{-0.1f, 0, 0}, Vector3{0, 0.1f, 0},
                          Vector3{0, -0.1f, 0}, Vector3{0, 0, 0.1f}, Vector3{0, 0, -0.1f}}) {
          // Each offset point is floored to the cell that holds it, so a camera less than 0.1 from
          // a wall fails even though its centre is in the open.
          const Vector3 q = p + d;
          EXPECT_FALSE(grid.IsSolid({Mathf::FloorToInt(q.x), Mathf::FloorToInt(q.y), Mathf::FloorToInt(q.z)}))
              << "yaw " << yaw << " pitch " << pitch << " camera at " << p.x << ", " << p.y << ", " << p.z;
        }
      }
    // The scene lasts through both passes, so the first target and terrain are put out of the way;
    // otherwise their colliders would take part in the roofed pass.
    target.GetTransform().SetPosition({100.0f, 100.0f, 100.0f});
    terrain.SetActive(false);
  }
}

TEST_F(OrbitCameraTest, VirtualCamerasTakeTheRenderingCameraAtTheirOrigin) {
  Camera& camera = Create("Main Camera").AddComponent<Camera>();
  camera.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  GameObject& target = Create("Target");
  GameObject& top = Create("Mini Map");
  TopDownCamera& topDown = top.AddComponent<TopDownCamera>();
  topDown.Target = &target.GetTransform();
  topDown.TakeCamera(camera);
  // The camera began at (1, 2, 3). Had it kept that as an offset from its new parent, its height
  // would miss topDown.Height, which is measured here from a target at y = 0.
  Step(2);
  EXPECT_EQ(camera.GetTransform().Parent(), &top.GetTransform());
  EXPECT_NEAR(camera.GetTransform().Position().y, topDown.Height, 1e-4f);
  EXPECT_NEAR(camera.GetTransform().Forward().y, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace Stonemere
