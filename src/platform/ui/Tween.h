#pragma once
#include <functional>
#include <memory>

#include "platform/ui/Ease.h"

namespace Stonemere {

// What a running tween changes and how far it has got. The manager owns it; Tween handles
// share it, so a handle stays safe to use after its tween has finished.
struct TweenState {
  const void* Target = nullptr;  // what StopTweens(target) matches
  float Duration = 0.0f;
  float Delay = 0.0f;
  float Elapsed = 0.0f;  // since the start, delay included
  Ease Curve = Ease::OutQuad;
  bool IgnoreTimeScale = false;
  bool Started = false;
  bool Finished = false;
  std::function<void()> Begin;          // captures the start value when the delay is over
  std::function<void(float)> Apply;     // eased progress in, value out
  std::function<void()> Completed;
};

// A handle to configure a tween right after starting it:
//   TweensOf(*this)->Scale(rect, {1, 1, 1}, 0.3f).SetDelay(0.1f).SetEase(Ease::OutBack).OnComplete(done);
class Tween {
 public:
  explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Run on real time, unaffected by the time scale (interface in a paused game).
  Tween& SetIgnoreTimeScale(bool ignore = true);
  Tween& OnComplete(std::function<void()> done);
  bool IsPlaying() const { return _state && !_state->Finished; }

 private:
  std::shared_ptr<TweenState> _state;
};

}  // namespace Stonemere
