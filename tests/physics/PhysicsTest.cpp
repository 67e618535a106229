/*
 * Drives the physics engine in fixed steps of 0.02 s and checks contacts, resting places, rays,
 * overlaps and pushes against positions worked out from the shapes' sizes. The fixture puts one
 * terrain collider over a voxel grid that starts empty; a test fills in the cells it needs, adds
 * bodies through Sphere or Capsule, steps, and reads the contact log that these helpers attach to
 * each body. A cell at y = 0 spans 0 to 1, so a floor there has its surface at 1. Rays and
 * overlaps are queried directly, without stepping.
 */
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VoxelTerrainCollider.h"
#include "support/EngineTest.h"
#include "support/VoxelGrid.h"

namespace Stonemere {
namespace {

using Testing::VoxelGrid;

// Keeps every contact report the body's object receives.
class ContactLog : public Component {
 public:
  int Enters = 0, Stays = 0, Exits = 0;
  // Holds the contacts of the newest report only: Enter and Stay replace them, while Exit leaves
  // the last touching ones in place.
  std::vector<ContactPoint> Last;
  void OnCollisionEnter(const Collision& c) override {
    ++Enters;
    Last = c.Contacts;
  }
  void OnCollisionStay(const Collision& c) override {
    ++Stays;
    Last = c.Contacts;
  }
  void OnCollisionExit(const Collision&) override { ++Exits; }
};

class PhysicsTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    terrainObject = &Create("Terrain");
    // The collider is given the grid's address, so cells that a test sets after SetUp still count.
    terrainObject->AddComponent<VoxelTerrainCollider>().SetSource(&grid);
    Step(1, 0.02);  // the first frame has no time and so no physics step
  }

  Rigidbody& Sphere(Vector3 at, float radius = 0.5f) {
    GameObject& o = Create("Ball");
    o.GetTransform().SetPosition(at);
    o.AddComponent<SphereCollider>().Radius = radius;
    o.AddComponent<ContactLog>();
    return o.AddComponent<Rigidbody>();
  }
  // The default capsule has radius 0.5 and half height 1, which the expected positions rely on.
  // Its rotation is frozen so that it stays upright when it is pushed against a wall.
  Rigidbody& Capsule(Vector3 at) {
    GameObject& o = Create("Capsule");
    o.GetTransform().SetPosition(at);
    o.AddComponent<CapsuleCollider>();
    o.AddComponent<ContactLog>();
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.FreezeRotation(true);
    return body;
  }
  // Works only for bodies made by Sphere or Capsule, since the log component is dereferenced
  // without a check.
  static ContactLog& Log(Rigidbody& b) { return *b.GetGameObject().GetComponent<ContactLog>(); }

  VoxelGrid grid;
  GameObject* terrainObject = nullptr;
};

TEST_F(PhysicsTest, BodyFallsWithGlobalGravityAndRestsOnTheFloorWithAnUpNormal) {
  EXPECT_EQ(engine.Physics().Gravity, Vector3(0.0f, -9.81f, 0.0f));
  grid.Floor(-3, 3, 0, -3, 3);
  Rigidbody& ball = Sphere({0.3f, 6.0f, 0.7f});
  // Ten steps are 0.2 s, in which the ball drops only about 0.2 of the 4.5 down to the floor, so
  // no contact may be reported yet.
  Step(10, 0.02);
  EXPECT_NEAR(ball.Velocity.y, -9.81f * 0.2f, 0.05f);
  EXPECT_EQ(Log(ball).Enters, 0);
  Step(120, 0.02);
  EXPECT_NEAR(ball.Position().y, 1.5f, 0.02f);
  EXPECT_NEAR(ball.Velocity.Magnitude(), 0.0f, 0.05f);
  // A single Enter shows that the resting ball never lost and regained its contact.
  EXPECT_EQ(Log(ball).Enters, 1);
  EXPECT_GT(Log(ball).Stays, 50);
  ASSERT_FALSE(Log(ball).Last.empty());
  for (const ContactPoint& c : Log(ball).Last) {
    EXPECT_EQ(c.Normal, Vector3::Up());
    EXPECT_NEAR(c.Point.y, 1.0f, 1e-4f);
    EXPECT_EQ(c.OtherCollider, terrainObject->GetComponent<Collider>());
  }
}

TEST_F(PhysicsTest, WallContactsHaveHorizontalNormalsAndSeamsGiveNoBumps) {
  grid.Floor(-5, 5, 0, -5, 5);
  for (int y = 1; y <= 3; ++y)
    for (int z = -5; z <= 5; ++z) grid.Set(3, y, z);
  Rigidbody& body = Capsule({0.5f, 2.0f, 0.5f});
  for (int i = 0; i < 100; ++i) {
    // X and Z are set anew before each step so that contacts can't slow the body down; Y is left
    // to gravity, which keeps it on the floor.
    body.Velocity.x = 3.0f;
    body.Velocity.z = 0.37f;
    Step(1, 0.02);
  }
  bool sawWall = false, sawFloor = false;
  // Wall and floor belong to the same terrain collider, so one report is expected to hold the
  // contacts with both.
  for (const ContactPoint& c : Log(body).Last) {
    if (c.Normal == Vector3(-1, 0, 0)) sawWall = true;
    if (c.Normal == Vector3::Up()) sawFloor = true;
    EXPECT_TRUE(c.Normal == Vector3(-1, 0, 0) || c.Normal == Vector3::Up()) << c.Normal.x << " " << c.Normal.y;
  }
  EXPECT_TRUE(sawWall);
  EXPECT_TRUE(sawFloor);
  // The wall's face is at x = 3 and the radius is 0.5, so the body stops at 2.5. A height still at
  // 2 after crossing several cell borders shows that the seams did not lift it.
  EXPECT_NEAR(body.Position().x, 2.5f, 0.02f);
  EXPECT_NEAR(body.Position().y, 2.0f, 0.02f);
}

TEST_F(PhysicsTest, NothingTunnelsThroughAOneCellWallAtGameSpeeds) {
  struct Case {
    Vector3 Velocity;
    bool UseCapsule;
  };
  // At speed 50 a step covers 1.0, the full thickness of the wall and more than the small sphere's
  // diameter of 0.6, so testing end positions alone could miss the wall.
  for (const Case& c : {Case{{50, 0, 0}, false}, Case{{0, -50, 0}, true}, Case{{20, 0, 35}, true},
                        Case{{0, 0, -50}, false}, Case{{0, 50, 0}, false}}) {
    VoxelGrid wall;
    // A one-cell-thick shell around the start point.
    for (int a = -6; a <= 6; ++a)
      for (int b = -6; b <= 6; ++b) {
        // The inner faces lie at -6 and 6 on each axis, around a start at 0.5.
        wall.Set(6, a, b);
        wall.Set(-7, a, b);
        wall.Set(a, 6, b);
        wall.Set(a, -7, b);
        wall.Set(a, b, 6);
        wall.Set(a, b, -7);
      }
    terrainObject->GetComponent<VoxelTerrainCollider>()->SetSource(&wall);
    Rigidbody& body = c.UseCapsule ? Capsule({0.5f, 0.5f, 0.5f}) : Sphere({0.5f, 0.5f, 0.5f}, 0.3f);
    body.UseGravity = false;
    for (int i = 0; i < 40; ++i) {
      // Setting the speed again keeps the body pressing on the wall for all the steps left after
      // it arrives.
      body.Velocity = c.Velocity;
      Step(1, 0.02);
    }
    const Vector3 p = body.Position();
    // 6.5 is the middle of the wall; a body that is held has its centre at least its radius short
    // of 6.
    EXPECT_TRUE(std::fabs(p.x) < 6.5f && std::fabs(p.y) < 6.5f && std::fabs(p.z) < 6.5f)
        << "escaped to " << p.x << " " << p.y << " " << p.z;
    GameObject::Destroy(body.GetGameObject());
    Step(1, 0.02);
    // The collider has to let go of this case's grid before that goes out of scope at the end of
    // the loop body.
    terrainObject->GetComponent<VoxelTerrainCollider>()->SetSource(&grid);
  }
}

TEST_F(PhysicsTest, RestsOnARotatedBoxWithTheSlopeNormal) {
  GameObject& slope = Create("Slope");
  slope.GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 20.0f));
  // Ten units of slope on either side leave the ball room to roll and still be touching the box
  // after two seconds.
  slope.AddComponent<BoxCollider>().Size = {20.0f, 1.0f, 20.0f};
  Rigidbody& ball = Sphere({0.0f, 2.0f, 0.0f});
  ball.GetGameObject().GetComponent<Collider>()->Friction = 1.0f;
  Step(100, 0.02);
  // This is about (-0.342, 0.940, 0). Both normals have unit length, so a dot product of 1 below
  // means the same direction.
  const Vector3 expectedNormal = Quaternion::Euler(0.0f, 0.0f, 20.0f) * Vector3::Up();
  ASSERT_FALSE(Log(ball).Last.empty());
  EXPECT_NEAR(Vector3::Dot(Log(ball).Last[0].Normal, expectedNormal), 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaysHitFacesEnteredFromOpenCellsOnly) {
  grid.Floor(-2, 2, 0, -2, 2);
  grid.Set(0, 1, 0);
  RaycastHit hit;
  ASSERT_TRUE(engine.Physics().Raycast(Ray({0.5f, 5.0f, 0.5f}, Vector3::Down()), hit, 10.0f));
  // The raised cell's top is at y = 2, which is 3 below the start at 5.
  EXPECT_NEAR(hit.Distance, 3.0f, 1e-5f);
  EXPECT_EQ(hit.Normal, Vector3::Up());
  ASSERT_TRUE(engine.Physics().Raycast(Ray({-1.5f, 1.5f, 0.5f}, Vector3::Right()), hit, 10.0f));
  EXPECT_NEAR(hit.Point.x, 0.0f, 1e-5f);
  EXPECT_EQ(hit.Normal, Vector3::Left());
  // From inside the raised cell the ray crosses only solid-to-solid faces.
  const Collider& terrain = *terrainObject->GetComponent<Collider>();
  // The ray ends at y = 0.1, still inside the floor cell, so it never reaches the open space
  // below.
  EXPECT_FALSE(terrain.Raycast(Ray({0.5f, 1.5f, 0.5f}, Vector3::Down()), hit, 1.4f));
  EXPECT_FALSE(engine.Physics().Raycast(Ray({0.5f, 5.0f, 0.5f}, Vector3::Down()), hit, 2.9f));
  EXPECT_FALSE(engine.Physics().Raycast(Ray({0.5f, 5.0f, 0.5f}, Vector3::Up()), hit, 100.0f));
}

TEST_F(PhysicsTest, RaysAgainstShapesRespectLayersAndSingleColliderCasts) {
  GameObject& ballObject = Create("Ball");
  ballObject.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
  SphereCollider& ball = ballObject.AddComponent<SphereCollider>();
  GameObject& boxObject = Create("Box");
  boxObject.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  boxObject.Layer = 3;
  BoxCollider& box = boxObject.AddComponent<BoxCollider>();
  GameObject& capsuleObject = Create("Capsule");
  capsuleObject.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
  CapsuleCollider& capsule = capsuleObject.AddComponent<CapsuleCollider>();

  RaycastHit hit;
  const Ray forward({0.0f, 0.0f, 0.0f}, Vector3::Forward());
  ASSERT_TRUE(engine.Physics().Raycast(forward, hit, 100.0f));
  EXPECT_EQ(hit.HitCollider, &ball);
  EXPECT_NEAR(hit.Distance, 4.5f, 1e-4f);
  // The mask selects layer 3 alone, so the ray passes the nearer ball and hits the box at 10 - 0.5
  // = 9.5.
  ASSERT_TRUE(engine.Physics().Raycast(forward, hit, 100.0f, 1u << 3));
  EXPECT_EQ(hit.HitCollider, &box);
  EXPECT_NEAR(hit.Distance, 9.5f, 1e-4f);
  EXPECT_EQ(hit.Normal, Vector3::Back());
  // A cast on a single collider tests just that shape; the ball in front does not block it.
  EXPECT_TRUE(box.Raycast(forward, hit, 100.0f));
  EXPECT_FALSE(box.Raycast(forward, hit, 9.0f));
  // This ray meets the straight side at z = -0.5; the next one comes from above and meets the
  // rounded top at y = 1.
  ASSERT_TRUE(capsule.Raycast(Ray({5.0f, 0.3f, -3.0f}, Vector3::Forward()), hit, 10.0f));
  EXPECT_NEAR(hit.Distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-4f);
  ASSERT_TRUE(capsule.Raycast(Ray({5.0f, 5.0f, 0.0f}, Vector3::Down()), hit, 10.0f));
  EXPECT_NEAR(hit.Distance, 4.0f, 1e-4f);
  // A ray that starts inside a sphere does not hit it on the way out.
  EXPECT_FALSE(ball.Raycast(Ray({0.0f, 0.0f, 5.0f}, Vector3::Forward()), hit, 10.0f));
}

TEST_F(PhysicsTest, OverlapSphereFindsCollidersAndTerrain) {
  grid.Set(0, 0, 0);
  GameObject& o = Create("Ball");
  o.GetTransform().SetPosition({3.0f, 0.5f, 0.5f});
  SphereCollider& ball = o.AddComponent<SphereCollider>();
  auto near = engine.Physics().OverlapSphere({1.6f, 0.5f, 0.5f}, 1.0f);
  // The query reaches from x = 0.6 to 2.6, past the cell's face at 1 and the ball's surface at
  // 2.5. The whole terrain counts as one collider.
  EXPECT_EQ(near.size(), 2u);
  // The ball's surface is 1.0 away, within 1.2, while the cell is more than 2 away.
  auto ballOnly = engine.Physics().OverlapSphere({3.0f, 2.0f, 0.5f}, 1.2f);
  ASSERT_EQ(ballOnly.size(), 1u);
  EXPECT_EQ(ballOnly[0], &ball);
  EXPECT_TRUE(engine.Physics().OverlapSphere({0.5f, 5.0f, 0.5f}, 1.0f).empty());
}

TEST_F(PhysicsTest, BodiesCollideUnlessTheirPairIsIgnored) {
  for (bool ignore : {false, true}) {
    Rigidbody& left = Sphere({0.0f, 0.5f, 0.0f});
    Rigidbody& right = Sphere({3.0f, 0.5f, 0.0f});
    left.UseGravity = right.UseGravity = false;
    // The pair has to be ignored before the first step moves the bodies towards each other.
    if (ignore)
      engine.Physics().IgnoreCollision(*left.GetGameObject().GetComponent<Collider>(),
                               *right.GetGameObject().GetComponent<Collider>());
    left.Velocity = {2.0f, 0.0f, 0.0f};
    Step(100, 0.02);
    if (ignore) {
      // Two seconds at speed 2 carry the ball about 4, past the other one at 3. When they collide,
      // they touch after 2 units, with their centres 1 apart.
      EXPECT_GT(left.Position().x, 3.5f);
      EXPECT_EQ(Log(left).Enters, 0);
    } else {
      EXPECT_LT(left.Position().x, right.Position().x - 0.99f);
      EXPECT_GT(right.Velocity.x, 0.5f);  // momentum was passed on
      EXPECT_EQ(Log(left).Enters, 1);
      EXPECT_EQ(Log(right).Enters, 1);
    }
    GameObject::Destroy(left.GetGameObject());
    GameObject::Destroy(right.GetGameObject());
    Step(1, 0.02);
  }
}

TEST_F(PhysicsTest, KinematicMovesPushDynamicBodiesAndImpulsesAtAPointSpin) {
  Rigidbody& pusher = Capsule({0.0f, 1.0f, 0.0f});
  pusher.IsKinematic = true;
  Rigidbody& ball = Sphere({1.2f, 1.0f, 0.0f});
  ball.UseGravity = false;
  pusher.MovePosition({0.5f, 1.0f, 0.0f});
  Step(1, 0.02);
  EXPECT_NEAR(pusher.Position().x, 0.5f, 1e-5f);
  // The pusher ends at 0.5 and the two radii add up to 1, so the ball has to be moved from 1.2 to
  // at least 1.5, less a small overlap.
  EXPECT_GE(ball.Position().x, 1.5f - 0.02f);
  EXPECT_GT(ball.Velocity.x, 0.0f);

  Rigidbody& spinner = Sphere({10.0f, 10.0f, 0.0f});
  spinner.UseGravity = false;
  // The impulse acts one unit to the +X side of the centre: (1, 0, 0) × (0, 0, 1) = (0, -1, 0),
  // hence the negative spin about Y. Both speeds change at once, before any step.
  spinner.AddForceAtPosition({0.0f, 0.0f, 1.0f}, {11.0f, 10.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_NEAR(spinner.Velocity.z, 1.0f, 1e-5f);
  EXPECT_LT(spinner.AngularVelocity.y, 0.0f);
  Rigidbody& frozen = Sphere({20.0f, 10.0f, 0.0f});
  frozen.UseGravity = false;
  // Y is the only axis this impulse turns about, so freezing it alone has to leave no spin at all.
  frozen.FreezeRotationY = true;
  frozen.AddForceAtPosition({0.0f, 0.0f, 1.0f}, {21.0f, 10.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_EQ(frozen.AngularVelocity.y, 0.0f);
  const Quaternion before = spinner.Rotation();
  // The spin turns the body only as steps run, so the rotation is taken before and after them.
  Step(5, 0.02);
  EXPECT_GT(Quaternion::Angle(before, spinner.Rotation()), 1.0f);
}

}  // namespace
}  // namespace Stonemere
