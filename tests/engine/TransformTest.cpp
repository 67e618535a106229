/*
 * Checks how position, rotation and scale combine through parent and child, and how objects are
 * found by name or path. The tests set some placements, local or world, and compare the ones the
 * transform derives from them. Vectors are compared axis by axis with a small tolerance, because
 * rotations leave rounding errors.
 */
#include "platform/math/Mathf.h"
#include "support/EngineTest.h"

using namespace Stonemere;
using Stonemere::Testing::EngineTest;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
  GameObject& parent = Create("Parent");
  GameObject& child = Create("Child", &parent.GetTransform());
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({1, 0, 0});

  // The parent's scale turns (1, 0, 0) into (2, 0, 0), the 90 degree turn about Y makes that (0,
  // 0, -2), and the parent's position adds 10 on x.
  ExpectNear(child.GetTransform().Position(), {10, 0, -2});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
  ExpectNear(parent.GetTransform().InverseTransformPoint({10, 0, -2}), {1, 0, 0});

  child.GetTransform().SetPosition({10, 5, 0});
  // World (10, 5, 0) less the parent's position is (0, 5, 0); the turn about Y leaves it alone and
  // the scale of 2 halves it to 2.5.
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPlacement) {
  GameObject& a = Create("A");
  GameObject& b = Create("B");
  GameObject& c = Create("C");
  a.GetTransform().SetPosition({5, 0, 0});
  c.GetTransform().SetPosition({1, 1, 1});

  // With true the world position stays and the local one is worked out anew: 1 - 5 = -4 on x.
  c.GetTransform().SetParent(&a.GetTransform(), true);
  ExpectNear(c.GetTransform().Position(), {1, 1, 1});
  ExpectNear(c.GetTransform().LocalPosition(), {-4, 1, 1});

  b.GetTransform().SetPosition({0, 10, 0});
  // With false the local values stay, so the object moves: (0, 10, 0) + (-4, 1, 1) = (-4, 11, 1).
  c.GetTransform().SetParent(&b.GetTransform(), false);
  ExpectNear(c.GetTransform().LocalPosition(), {-4, 1, 1});
  ExpectNear(c.GetTransform().Position(), {-4, 11, 1});
  EXPECT_EQ(a.GetTransform().ChildCount(), 0);
  EXPECT_EQ(b.GetTransform().GetChild(0), &c.GetTransform());

  // A cycle is refused.
  b.GetTransform().SetParent(&c.GetTransform());
  EXPECT_EQ(b.GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, FindByNameAndPath) {
  GameObject& root = Create("Root");
  GameObject& panel = Create("Panel", &root.GetTransform());
  GameObject& box = Create("Box", &panel.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("Panel/Box"), &box.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("Box"), nullptr);  // only direct children by plain name
  EXPECT_EQ(scene().Find("Root/Panel/Box"), &box);
  EXPECT_EQ(scene().Find("Box"), &box);
  panel.SetActive(false);
  // Box itself was not switched off, but an inactive parent hides it from the plain search;
  // passing true includes inactive objects.
  EXPECT_EQ(scene().Find("Box"), nullptr);
  EXPECT_EQ(scene().Find("Box", true), &box);
}
