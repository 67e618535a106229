#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Tween.h"

namespace Stonemere {

class Component;
class RectTransform;

// Runs the interface's tweens once a frame, after LateUpdate, on scaled time unless a tween
// asks otherwise. A tween takes its start value when its delay ends, so tweens queued one after
// another on the same target chain smoothly. The interface runtime owns it; a component reaches
// its engine's with TweensOf(*this).
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  Tween Scale(RectTransform& target, Vector3 to, float duration);
  // To a canvas (screen) position.
  Tween Move(RectTransform& target, Vector2 to, float duration);
  Tween MoveAnchored(RectTransform& target, Vector2 to, float duration);
  // To an angle in degrees about the screen axis, the short way round.
  Tween Rotate(RectTransform& target, float toDegrees, float duration);
  // Any float: `set` receives the value every frame. `target` is what StopTweens matches.
  Tween Float(float from, float to, float duration, std::function<void(float)> set, const void* target = nullptr);

  // Stops every tween of the target without completing it; returns how many stopped.
  int StopTweens(const void* target);
  int Count() const { return int(_tweens.size()); }

  // Advances every tween; the frame loop calls it.
  void Update(float scaledDelta, float unscaledDelta);

 private:
  Tween Add(std::shared_ptr<TweenState> state);
  std::vector<std::shared_ptr<TweenState>> _tweens;
};

// The tweens of the component's engine; null while it has no interface runtime (a component made
// on its own, or one destroyed after the runtime went), when there is nothing to tween or stop.
TweenManager* TweensOf(const Component& component);

}  // namespace Stonemere
