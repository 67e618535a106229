/*
 * Checks the easing curves by themselves, then the tweens that the runtime's TweenManager plays on
 * a coin element. Each tween test starts its tweens, lets frames of a known length pass and reads
 * the fields they write, so the expected values follow from elapsed time, delay and curve.
 * Completion callbacks bump a counter, which tells a tween that finished from one that was
 * stopped.
 */
#include <gmock/gmock.h>

#include <vector>

#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ease.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/UIFactory.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

using Testing::UITest;

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndBackCurvesOvershoot) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack}) {
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
  }
  EXPECT_NEAR(Evaluate(Ease::Linear, 0.25f), 0.25f, 1e-6f);
  // Half way, the curve gives 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);   // pulls back first
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // passes the target, then settles
}

class TweenTest : public UITest {
 protected:
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  RectTransform& coin = UIFactory::CreateRect(canvas.GetTransform(), "Coin", {0.5f, 0.5f}, {0, 0}, {50, 50});
  // The engine's first frame has no length; start the clock before timing anything.
  void SetUp() override { Step(); }
};

TEST_F(TweenTest, DelayDurationAndCompletion) {
  coin.LocalScale = {0, 0, 0};
  int done = 0;
  runtime.Tweens().Scale(coin, {1, 1, 1}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  RunFor(0.25, 0.05);
  EXPECT_NEAR(coin.LocalScale.x, 0.0f, 1e-4f);  // still waiting
  RunFor(0.25, 0.05);
  // 0.5 s have passed, 0.25 of them spent on the delay, so the linear tween is 0.25 / 0.5 = half
  // done.
  EXPECT_NEAR(coin.LocalScale.x, 0.5f, 1e-3f);
  EXPECT_EQ(done, 0);
  RunFor(0.3, 0.05);
  // Compared exactly: the last frame has to land on the target itself, not on a rounded value near
  // it.
  EXPECT_EQ(coin.LocalScale, (Vector3{1, 1, 1}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(runtime.Tweens().Count(), 0);
}

TEST_F(TweenTest, ChainedTweensTakeTheirStartWhenTheyBegin) {
  // Move there, then a later tween moves on from wherever the first one ended.
  runtime.Tweens().MoveAnchored(coin, {100, 0}, 0.2f);
  // At 0.5 s this tween is 0.1 s into its 0.2 s, so y is 100. Had it taken its start when it was
  // created, x would run from 0 again and read 50 instead of 100.
  runtime.Tweens().MoveAnchored(coin, {100, 200}, 0.2f).SetDelay(0.4f).SetEase(Ease::Linear);
  RunFor(0.5, 0.05);
  EXPECT_NEAR(coin.AnchoredPosition.x, 100.0f, 1e-3f);
  EXPECT_NEAR(coin.AnchoredPosition.y, 100.0f, 1e-3f);
  RunFor(0.2, 0.05);
  EXPECT_NEAR(coin.AnchoredPosition.y, 200.0f, 1e-3f);
}

TEST_F(TweenTest, MoveToWorldPositionRotateTheShortWayAndFloats) {
  coin.LocalRotation = 350.0f;
  runtime.Tweens().Move(coin, {100, 100}, 0.1f);
  runtime.Tweens().Rotate(coin, 0.0f, 0.2f).SetEase(Ease::Linear);
  std::vector<float> values;
  runtime.Tweens().Float(0.0f, 1.0f, 0.2f, [&](float v) { values.push_back(v); }, &coin).SetEase(Ease::Linear);
  Step(1, 0.1);
  EXPECT_NEAR(coin.LocalRotation, 355.0f, 1e-3f);  // through 360, not back through 180
  Step(1, 0.1);
  EXPECT_NEAR(coin.WorldPosition().x, 100.0f, 1e-3f);
  EXPECT_NEAR(coin.WorldPosition().y, 100.0f, 1e-3f);
  EXPECT_NEAR(coin.LocalRotation, 0.0f, 1e-4f);
  // One call for each frame and none for the starting value, hence 0.5 and 1.0 but no 0.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 0.5f, 1e-4f);
  EXPECT_NEAR(values[1], 1.0f, 1e-6f);
}

TEST_F(TweenTest, StopTweensOfATargetLeavesOthersAndSkipsCompletion) {
  RectTransform& other = UIFactory::CreateRect(canvas.GetTransform(), "Other");
  int done = 0;
  runtime.Tweens().Scale(coin, {2, 2, 2}, 1.0f).OnComplete([&] { ++done; });
  runtime.Tweens().MoveAnchored(coin, {5, 5}, 1.0f).OnComplete([&] { ++done; });
  runtime.Tweens().Scale(other, {2, 2, 2}, 0.1f).OnComplete([&] { ++done; });
  // The returned count covers the two tweens on coin. No frame has run since they started, so its
  // scale must still be 1 at the end, and the one completion counted comes from other.
  EXPECT_EQ(runtime.Tweens().StopTweens(&coin), 2);
  RunFor(1.2, 0.1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(coin.LocalScale, (Vector3{1, 1, 1}));
}

TEST_F(TweenTest, ScaledTimeByDefaultRealTimeWhenAsked) {
  RectTransform& other = UIFactory::CreateRect(canvas.GetTransform(), "Other");
  Time::SetTimeScale(0.0f);
  runtime.Tweens().MoveAnchored(coin, {100, 0}, 0.2f);
  runtime.Tweens().MoveAnchored(other, {100, 0}, 0.2f).SetIgnoreTimeScale();
  RunFor(0.3, 0.05);
  // The time scale is global state, so it is put back before the checks.
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(coin.AnchoredPosition.x, 0.0f);
  EXPECT_NEAR(other.AnchoredPosition.x, 100.0f, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweens) {
  int done = 0;
  runtime.Tweens().Scale(coin, {2, 2, 2}, 0.2f).OnComplete([&] { ++done; });
  GameObject::Destroy(coin.GetGameObject());
  RunFor(0.5, 0.05);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(runtime.Tweens().Count(), 0);
}

}  // namespace
}  // namespace Stonemere
