/*
 * Builds tweens as shared states holding small callbacks and steps them in Update. Scale, Move and
 * MoveAnchored go through Lerp, while Rotate and Float fill in their own state; all end in Add,
 * which keeps one reference in the list and gives another to the caller's handle. Update runs
 * Begin once, then Apply with eased progress, then Completed. StopTweens just marks states
 * finished, and Update drops them.
 */
#include "platform/ui/TweenManager.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRuntime.h"

namespace Stonemere {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

TweenManager* TweensOf(const Component& component) {
  UIRuntime* ui = InterfaceOf(component);
  return ui ? &ui->Tweens() : nullptr;
}

Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
  _tweens.push_back(state);
  return Tween(std::move(state));
}

// A tween from the value `read` gives when it begins (after its delay) to `to`, written by `write`.
template <typename Value, typename Read, typename Write>
static std::shared_ptr<TweenState> Lerp(RectTransform& target, Value to, float duration, Read read, Write write) {
  auto state = std::make_shared<TweenState>();
  // The start value is shared on the heap because Begin writes it and Apply, a separate callback,
  // reads it later. Both hold the target by reference, so the tween must be stopped before the
  // target is destroyed.
  auto from = std::make_shared<Value>();
  state->Target = &target;
  state->Duration = duration;
  state->Begin = [&target, from, read] { *from = read(target); };
  state->Apply = [&target, from, to, write](float t) { write(target, *from + (to - *from) * t); };
  return state;
}

Tween TweenManager::Scale(RectTransform& target, Vector3 to, float duration) {
  return Add(Lerp(target, to, duration, [](RectTransform& r) { return r.LocalScale; },
                  [](RectTransform& r, Vector3 v) { r.LocalScale = v; }));
}

Tween TweenManager::Move(RectTransform& target, Vector2 to, float duration) {
  return Add(Lerp(target, to, duration, [](RectTransform& r) { return r.WorldPosition(); },
                  [](RectTransform& r, Vector2 v) { r.SetWorldPosition(v); }));
}

Tween TweenManager::MoveAnchored(RectTransform& target, Vector2 to, float duration) {
  return Add(Lerp(target, to, duration, [](RectTransform& r) { return r.AnchoredPosition; },
                  [](RectTransform& r, Vector2 v) { r.AnchoredPosition = v; }));
}

Tween TweenManager::Rotate(RectTransform& target, float toDegrees, float duration) {
  auto state = std::make_shared<TweenState>();
  auto from = std::make_shared<float>();
  state->Target = &target;
  state->Duration = duration;
  state->Begin = [&target, from] { *from = target.LocalRotation; };
  state->Apply = [&target, from, toDegrees](float t) {
    // From 350 to 10 degrees the difference is +20, so end is 370 and halfway gives 360. Once t
    // reaches 1 the angle is set to 10 itself, not 370.
    const float end = *from + Mathf::DeltaAngle(*from, toDegrees);
    target.LocalRotation = t >= 1.0f ? toDegrees : *from + (end - *from) * t;
  };
  return Add(std::move(state));
}

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> set, const void* target) {
  auto state = std::make_shared<TweenState>();
  state->Target = target;
  state->Duration = duration;
  state->Apply = [from, to, set = std::move(set)](float t) { set(from + (to - from) * t); };
  return Add(std::move(state));
}

int TweenManager::StopTweens(const void* target) {
  // Null is Float's default target, so it must match nothing here.
  if (!target) return 0;
  int stopped = 0;
  for (auto& tween : _tweens)
    if (tween->Target == target && !tween->Finished) {
      tween->Finished = true;
      ++stopped;
    }
  return stopped;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  // Completion callbacks may start or stop tweens; they join from the next frame.
  const std::vector<std::shared_ptr<TweenState>> running = _tweens;
  for (const auto& tween : running) {
    if (tween->Finished) continue;
    tween->Elapsed += tween->IgnoreTimeScale ? unscaledDelta : scaledDelta;
    if (tween->Elapsed < tween->Delay) continue;
    if (!tween->Started) {
      tween->Started = true;
      if (tween->Begin) tween->Begin();
    }
    // Elapsed includes the delay: with a delay of 0.1, a duration of 0.3 and 0.25 elapsed,
    // progress is 0.5. A zero duration skips the division and completes at once.
    const float progress = tween->Duration > 0.0f ? std::min(1.0f, (tween->Elapsed - tween->Delay) / tween->Duration) : 1.0f;
    // The last step lands exactly on the target, whatever the curve.
    tween->Apply(progress >= 1.0f ? 1.0f : Evaluate(tween->Curve, progress));
    if (progress >= 1.0f) {
      // Set before the callback, so IsPlaying is already false there and a StopTweens call from it
      // does not count this tween.
      tween->Finished = true;
      if (tween->Completed) tween->Completed();
    }
  }
  std::erase_if(_tweens, [](const std::shared_ptr<TweenState>& t) { return t->Finished; });
}

}  // namespace Stonemere
