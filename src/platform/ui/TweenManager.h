#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Tween.h"

namespace Stonemere {

class RectTransform;

// Runs the interface's tweens once a frame, after LateUpdate, on scaled time unless a tween
// asks otherwise. A tween takes its start value when its delay ends, so tweens queued one after
// another on the same target chain smoothly.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static Tween Scale(RectTransform& target, Vector3 to, float duration);
  // To a canvas (screen) position.
  static Tween Move(RectTransform& target, Vector2 to, float duration);
  static Tween MoveAnchored(RectTransform& target, Vector2 to, float duration);
  // To an angle in degrees about the screen axis, the short way round.
  static Tween Rotate(RectTransform& target, float toDegrees, float duration);
  // Any float: `set` receives the value every frame. `target` is what StopTweens matches.
  static Tween Float(float from, float to, float duration, std::function<void(float)> set, const void* target = nullptr);

  // Stops every tween of the target without completing it; returns how many stopped.
  static int StopTweens(const void* target);
  int Count() const { return int(_tweens.size()); }

  // Advances every tween; the frame loop calls it.
  void Update(float scaledDelta, float unscaledDelta);

 private:
  static Tween Add(std::shared_ptr<TweenState> state);
  std::vector<std::shared_ptr<TweenState>> _tweens;
};

}  // namespace Stonemere
