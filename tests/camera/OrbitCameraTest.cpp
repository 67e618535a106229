#include "platform/camera/AxisInputProvider.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/TopDownCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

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
  Step(30, 1.0 / 60.0);
  EXPECT_NEAR(orbit.XAxisValue, 90.0f + 0.5f * orbit.XAxisSpeed, 1.0f);
  EXPECT_FLOAT_EQ(orbit.YAxisValue, 0.0f);
  EXPECT_NEAR(rig.GetTransform().Position().y, 5.0f + orbit.LowerOrbit.Height, 1e-3f);
}

TEST_F(OrbitCameraTest, AWallBetweenTheTargetAndTheOrbitPullsTheCameraIn) {
  GameObject& target = Create("Target");
  GameObject& wall = Create("Wall");
  wall.GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
  wall.AddComponent<BoxCollider>().Size = {20.0f, 20.0f, 0.5f};
  OrbitCamera& orbit = Create("Orbit").AddComponent<OrbitCamera>();
  orbit.Target = &target.GetTransform();
  orbit.XAxisValue = 0.0f;  // behind the target is -z, through the wall
  orbit.Place();
  EXPECT_GT(orbit.GetTransform().Position().z, -1.75f);
  EXPECT_LT(orbit.GetTransform().Position().z, 0.0f);
}

TEST_F(OrbitCameraTest, VirtualCamerasTakeTheRenderingCameraAtTheirOrigin) {
  Camera& camera = Create("Main Camera").AddComponent<Camera>();
  camera.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  GameObject& target = Create("Target");
  GameObject& top = Create("Mini Map");
  TopDownCamera& topDown = top.AddComponent<TopDownCamera>();
  topDown.Target = &target.GetTransform();
  topDown.TakeCamera(camera);
  Step(2);
  EXPECT_EQ(camera.GetTransform().Parent(), &top.GetTransform());
  EXPECT_NEAR(camera.GetTransform().Position().y, topDown.Height, 1e-4f);
  EXPECT_NEAR(camera.GetTransform().Forward().y, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace Stonemere
