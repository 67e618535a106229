/*
 * Checks where RectTransform elements land on the screen, given anchors, pivots, margins, a turned
 * and scaled parent, and a canvas that follows the screen size. The tests build elements under the
 * fixture's canvas, change their fields and read the geometry straight back without running a
 * frame, so layout has to be current at each read. Expected world positions are pixels of a 1920
 * by 1080 screen, except where a case sets another size.
 */
#include <gmock/gmock.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

using Testing::UITest;

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class RectTransformTest : public UITest {
 protected:
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  Transform& root = canvas.GetTransform();
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheElement) {
  struct Case {
    Vector2 anchor, pivot, position, size;
    Vector2 expectedWorldPivot;
  };
  // The expected point is the anchor's place on the screen plus the offset, whatever the size. In
  // the third case the top right corner (1920, 1080) plus (-5, -5) gives (1915, 1075).
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {960, 540}},
      {{0.0f, 0.0f}, {0.0f, 0.0f}, {10, 20}, {100, 50}, {10, 20}},
      {{1.0f, 1.0f}, {1.0f, 1.0f}, {-5, -5}, {100, 50}, {1915, 1075}},
      {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -60}, {400, 100}, {960, 1020}},
  };
  for (const Case& c : cases) {
    RectTransform& rect = UIFactory::CreateRect(root, "E", c.anchor, c.position, c.size);
    rect.Pivot = c.pivot;
    ExpectNear(rect.WorldPosition(), c.expectedWorldPivot);
    ExpectNear(rect.Size(), c.size);
  }
}

TEST_F(RectTransformTest, StretchedElementKeepsItsMarginsForEveryPivot) {
  RectTransform& parent = UIFactory::CreateRect(root, "Parent", {0.5f, 0.5f}, {0, 0}, {400, 200});
  for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{1, 0.25f}}) {
    RectTransform& child = UIFactory::CreateRect(parent.GetTransform(), "Child");
    child.Pivot = pivot;
    // The margins are left, bottom, right and top: 760 + 10 and 440 + 20 give the lower corner,
    // 1160 - 30 and 640 - 40 the upper one.
    child.Stretch(10, 20, 30, 40);
    Vector2 corners[4];
    child.WorldCorners(corners);
    // Parent spans x 760..1160, y 440..640.
    ExpectNear(corners[0], {770, 460});
    ExpectNear(corners[2], {1130, 600});
  }
}

TEST_F(RectTransformTest, ScaleRotationAndScreenPointConversion) {
  RectTransform& parent = UIFactory::CreateRect(root, "Parent", {0.5f, 0.5f}, {100, 0}, {200, 200});
  parent.LocalScale = {2, 2, 1};
  parent.LocalRotation = 90.0f;
  RectTransform& child = UIFactory::CreateRect(parent.GetTransform(), "Child", {0.5f, 0.5f}, {10, 0}, {20, 20});
  // (10, 0) in the parent turns to (0, 10) and doubles to (0, 20) around the parent at (1060, 540).
  ExpectNear(child.WorldPosition(), {1060, 560});
  ExpectNear(child.ScreenPointToLocal({1060, 560}), {0, 0});
  // The way back undoes both steps: 40 above the parent turns back to (40, 0), then halves to (20,
  // 0).
  ExpectNear(parent.ScreenPointToLocal({1060, 580}), {20, 0});
  // The parent's scale doubles the child's 20 units to 40 pixels, so it covers x 1040..1080 and
  // 1090 falls outside.
  EXPECT_TRUE(child.ContainsScreenPoint({1065, 565}));
  EXPECT_FALSE(child.ContainsScreenPoint({1090, 560}));

  child.SetWorldPosition({1000, 540});
  ExpectNear(child.WorldPosition(), {1000, 540});
  child.SetLocalPosition({5, 5});
  ExpectNear(child.LocalPosition(), {5, 5});
  ExpectNear(child.AnchoredPosition, {5, 5});
}

TEST_F(RectTransformTest, CanvasScalesFromItsReferenceResolution) {
  struct Case {
    float width, height;
    CanvasScaleMode mode;
    float match, scale;
  };
  constexpr auto expand = CanvasScaleMode::Expand, blend = CanvasScaleMode::MatchWidthOrHeight;
  // Expand takes the smaller ratio to 1920 by 1080: for 720 by 1280 that is 720 / 1920 = 0.375,
  // not 1280 / 1080. Blend at 0.5 is the geometric mean of the two, the root of 0.375 * 1.1852, or
  // 0.6667; a plain average would give 0.78.
  const Case cases[] = {
      {1920, 1080, expand, 0, 1.0f},  {1280, 720, expand, 0, 2.0f / 3.0f}, {720, 1280, expand, 0, 0.375f},
      {2400, 1080, expand, 0, 1.0f},  {1280, 800, expand, 0, 2.0f / 3.0f}, {1280, 720, blend, 0.5f, 2.0f / 3.0f},
      {3840, 2160, blend, 0.0f, 2.0f}, {720, 1280, blend, 1.0f, 1280.0f / 1080.0f},
      {720, 1280, blend, 0.5f, 0.6666667f},
  };
  RectTransform& corner = UIFactory::CreateRect(root, "Corner", {1, 1}, {-50, -50}, {100, 100});
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    canvas.ScaleMode = c.mode;
    canvas.MatchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    // An element anchored to the top right stays there at every size.
    ExpectNear(corner.WorldPosition(), {c.width - 50 * c.scale, c.height - 50 * c.scale});
  }
}

}  // namespace
}  // namespace Stonemere
