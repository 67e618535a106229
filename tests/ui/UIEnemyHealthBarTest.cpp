/*
 * Checks when an enemy's health bar is visible and where it sits on the screen. The fixture builds
 * a holder with a slider under a canvas, and the tests set health or move an anchor, run frames
 * and then look at the slider or at the holder's position. Visibility and position are read after
 * a Step because the bar updates with the frames.
 */
#include <gtest/gtest.h>

#include "app/PlayHud.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"
#include "support/UITest.h"
#include "ui/UIEnemyHealthBar.h"

namespace Stonemere {
namespace {

class UIEnemyHealthBarTest : public Testing::UITest {
 protected:
  void SetUp() override {
    Canvas& made = UIFactory::CreateCanvas(scene(), "Bars");
    canvas = &made;
    RectTransform& holder = UIFactory::CreateRect(canvas->GetTransform(), "Health", {0.5f, 0.5f}, {}, {120, 16});
    // The holder stays inactive while it is put together, so the slider and the canvas reference
    // are in place before the component first becomes active.
    holder.GetGameObject().SetActive(false);
    CreateBar(holder.GetTransform(), "Slider", {0.5f, 0.5f}, {}, {120, 16});
    bar = &holder.GetGameObject().AddComponent<UIEnemyHealthBar>();
    bar->Canvas = canvas;
    holder.GetGameObject().SetActive(true);
  }
  // Bar() turns null once the health has reached zero, so the pointer is tested before its object
  // is asked.
  bool Shown() const { return bar->Bar() && bar->Bar()->GetGameObject().ActiveSelf(); }

  Canvas* canvas = nullptr;
  UIEnemyHealthBar* bar = nullptr;
};

TEST_F(UIEnemyHealthBarTest, ShowsForThreeSecondsAfterEachHitAndGoesForGoodAtZero) {
  bar->SetMaxHealth(100);
  ASSERT_NE(bar->Bar(), nullptr);
  EXPECT_EQ(bar->Bar()->Max, 100.0f);
  EXPECT_EQ(bar->Bar()->Value(), 100.0f);
  Step();
  EXPECT_FALSE(Shown()) << "hidden until the first hit";

  bar->SetHealth(60);
  Step();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(bar->Bar()->Value(), 60.0f);
  RunFor(2.8);
  EXPECT_TRUE(Shown());
  // 2.8 + 0.4 = 3.2 s since the hit, just past the limit of three.
  RunFor(0.4);
  EXPECT_FALSE(Shown()) << "3 s after the hit";

  bar->SetHealth(0);
  Step(2);
  EXPECT_EQ(bar->Bar(), nullptr) << "an empty bar is taken away";
  // These calls arrive when there is no slider left, and they must neither fail nor build a new
  // one.
  bar->SetHealth(0);
  bar->SetMaxHealth(100);
  Step(2);
  EXPECT_EQ(bar->Bar(), nullptr) << "and does not come back";
}

TEST_F(UIEnemyHealthBarTest, SitsWhereItsAnchorIsOnTheScreenAndLeavesItBehindTheCamera) {
  GameObject& eye = Create("Camera");
  bar->Camera = &eye.AddComponent<Camera>();
  GameObject& anchor = Create("Anchor");
  bar->Anchor = &anchor.GetTransform();
  RectTransform& rect = *bar->GetGameObject().GetComponent<RectTransform>();

  anchor.GetTransform().SetPosition({0, 0, 10});
  Step();
  EXPECT_NEAR(rect.AnchoredPosition.x, 0.0f, 0.5f) << "straight ahead: the middle of the screen";
  EXPECT_NEAR(rect.AnchoredPosition.y, 0.0f, 0.5f);

  anchor.GetTransform().SetPosition({2, 1, 10});
  Step();
  EXPECT_GT(rect.AnchoredPosition.x, 10.0f) << "to the right";
  EXPECT_GT(rect.AnchoredPosition.y, 10.0f) << "and up";

  anchor.GetTransform().SetPosition({0, 0, -10});
  Step();
  EXPECT_LT(rect.AnchoredPosition.x, -5000.0f) << "behind the camera it is not drawn mirrored in front";
}

}  // namespace
}  // namespace Stonemere
