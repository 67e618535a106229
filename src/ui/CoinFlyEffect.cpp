/*
 * Turns the parent's children into a staggered burst of icons, using the tween manager found
 * through the target. Each child with a RectTransform has its running tweens stopped, gets a
 * random spot and angle, then has its pop, flight, straightening and shrink queued together,
 * ordered only by their delays. The last landing time is kept so that the counter can spread its
 * counting over the same period.
 */
#include "ui/CoinFlyEffect.h"

#include <random>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"
#include "ui/BalanceCounter.h"

namespace Stonemere {

namespace {
std::minstd_rand& Scatter() {
  static std::minstd_rand random{std::random_device{}()};
  return random;
}
}  // namespace

void CoinFlyEffect::Play(GameObject& parent, const RectTransform& target) {
  parent.SetActive(true);
  const Vector2 to = target.WorldPosition();
  std::uniform_real_distribution<float> offset(-Spread, Spread);
  std::uniform_int_distribution<int> degrees(0, 359);
  Transform& icons = parent.GetTransform();
  TweenManager* tweens = TweensOf(target);
  if (!tweens) return;
  // Stays negative when no child could fly, and the counter is then told nothing.
  float lastLanding = -1.0f;
  for (int i = 0; i < icons.ChildCount(); ++i) {
    auto* rect = icons.GetChild(i)->GetGameObject().GetComponent<RectTransform>();
    if (!rect) continue;
    const float d = StepDelay * float(i);
    // Child 3 has d = 0.3: it starts moving at 0.8, lands at 0.3 + 1.3 = 1.6, and starts shrinking
    // then.
    lastLanding = d + LandingSeconds;
    tweens->StopTweens(rect);
    rect->SetLocalPosition({offset(Scatter()), offset(Scatter())});
    rect->LocalRotation = float(degrees(Scatter()));
    tweens->Scale(*rect, Vector3::One(), 0.3f).SetDelay(d).SetEase(Ease::OutBack);
    tweens->Move(*rect, to, 0.8f).SetDelay(d + 0.5f).SetEase(Ease::InBack);
    tweens->Rotate(*rect, 0.0f, 0.5f).SetDelay(d + 0.5f);
    tweens->Scale(*rect, Vector3::Zero(), 0.3f).SetDelay(d + LandingSeconds).SetEase(Ease::OutBack);
  }
  // The counter they fly into counts them in as they land.
  if (auto* counter = target.GetGameObject().GetComponentInParent<BalanceCounter>(); counter && lastLanding >= 0.0f)
    counter->ExpectArrivals(LandingSeconds, lastLanding);
}

}  // namespace Stonemere
