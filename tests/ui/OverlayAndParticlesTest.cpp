#include <gmock/gmock.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HighlightOverlay.h"
#include "platform/ui/HighlightTarget.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

using Testing::UITest;

class HighlightOverlayTest : public UITest {
 protected:
  HighlightOverlayTest() {
    shop.OnClick.Add([this] { ++shopClicks; });
    settings.OnClick.Add([this] { ++settingsClicks; });
    GameObject& dim = Create("Fade", &canvas.GetTransform());
    dim.AddComponent<RectTransform>().Stretch();
    overlay = &dim.AddComponent<HighlightOverlay>();
    target = &shop.GetGameObject().AddComponent<HighlightTarget>();
    target->Overlay = overlay;
    target->Padding = 0;
    target->SetEnabled(false);
  }
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  // Shop at x 860..1060, y 490..590; settings far to the left.
  Button& shop = UIFactory::CreateButton(canvas.GetTransform(), "Shop", "button-green", "Shop", {0.5f, 0.5f}, {}, {200, 100});
  Button& settings = UIFactory::CreateButton(canvas.GetTransform(), "Settings", "button-gray", "", {0.5f, 0.5f}, {-700, 0},
                                             {100, 100});
  HighlightOverlay* overlay = nullptr;
  HighlightTarget* target = nullptr;
  int shopClicks = 0, settingsClicks = 0;
};

TEST_F(HighlightOverlayTest, DimsEverythingUntilATargetOpensAHole) {
  Click({960, 540});
  Click({260, 540});
  EXPECT_EQ(shopClicks, 0);
  EXPECT_EQ(settingsClicks, 0);
  EXPECT_TRUE(overlay->Holes().empty());

  target->SetEnabled(true);
  Click({960, 540});  // through the hole
  Click({260, 540});  // still dimmed
  EXPECT_EQ(shopClicks, 1);
  EXPECT_EQ(settingsClicks, 0);
  ASSERT_EQ(overlay->Holes().size(), 1u);
  // The overlay spans the canvas, whose centre is the origin of its space.
  EXPECT_EQ(overlay->Holes()[0], (UIRect{-100, -50, 200, 100}));

  target->SetEnabled(false);
  Click({960, 540});
  EXPECT_EQ(shopClicks, 1);
}

TEST_F(HighlightOverlayTest, HoleFollowsAFitRequestOrTheAuthoredRectangle) {
  target->SetEnabled(true);
  target->FitToTarget();
  // The target grows; without a new fit the hole keeps the fitted size.
  shop.GetGameObject().GetComponent<RectTransform>()->SizeDelta = {400, 100};
  EXPECT_EQ(overlay->Holes()[0], (UIRect{-100, -50, 200, 100}));
  target->FitToTarget();
  EXPECT_EQ(overlay->Holes()[0], (UIRect{-200, -50, 400, 100}));
  // Padding widens the hole on every side.
  target->Padding = 10;
  EXPECT_EQ(overlay->Holes()[0], (UIRect{-210, -60, 420, 120}));
  // Two targets, two holes.
  auto& second = settings.GetGameObject().AddComponent<HighlightTarget>();
  second.Padding = 0;
  EXPECT_EQ(overlay->Holes().size(), 2u);
  Click({260, 540});
  EXPECT_EQ(settingsClicks, 1);
}

class ParticleEffectTest : public UITest {
 protected:
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  ParticleEffect& effect = [this]() -> ParticleEffect& {
    RectTransform& rect = UIFactory::CreateRect(canvas.GetTransform(), "Fireworks", {0.5f, 0.5f}, {}, {10, 10});
    return rect.GetGameObject().AddComponent<ParticleEffect>();
  }();
  void SetUp() override { Step(); }  // the first frame has no length
};

TEST_F(ParticleEffectTest, BurstsFallFadeAndEnd) {
  effect.Bursts = 3;
  effect.BurstInterval = 0.5f;
  effect.ParticlesPerBurst = 20;
  effect.LifetimeMin = effect.LifetimeMax = 1.0f;
  effect.SpeedMin = effect.SpeedMax = 100.0f;
  EXPECT_FALSE(effect.IsPlaying());
  effect.Play();
  Step(1, 0.1);
  EXPECT_EQ(effect.ParticleCount(), 20u);
  // Every spark leaves at the set speed and gravity pulls it down from then on.
  std::vector<float> before;
  for (const auto& p : effect.Particles()) {
    EXPECT_NEAR(p.Velocity.Magnitude(), 100.0f, 61.0f);
    before.push_back(p.Velocity.y);
  }
  Step(1, 0.1);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_LT(effect.Particles()[i].Velocity.y, before[i]);
  RunFor(0.4, 0.1);
  EXPECT_EQ(effect.ParticleCount(), 40u);
  EXPECT_TRUE(effect.IsPlaying());
  RunFor(2.5, 0.1);
  EXPECT_EQ(effect.ParticleCount(), 0u);
  EXPECT_FALSE(effect.IsPlaying());
  // Sparks never catch the pointer.
  effect.Play();
  Step(1, 0.1);
  EXPECT_EQ(events().Raycast({960, 540}), nullptr);
  effect.Stop();
  EXPECT_FALSE(effect.IsPlaying());
}

}  // namespace
}  // namespace Stonemere
