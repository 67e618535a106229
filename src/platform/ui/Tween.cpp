/*
 * Chainable setters that write into the state shared with the manager; on a handle without a state
 * they do nothing. Negative delays become zero.
 */
#include "platform/ui/Tween.h"

namespace Stonemere {

Tween& Tween::SetDelay(float seconds) {
  if (_state) _state->Delay = seconds < 0.0f ? 0.0f : seconds;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (_state) _state->Curve = ease;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (_state) _state->IgnoreTimeScale = ignore;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> done) {
  if (_state) _state->Completed = std::move(done);
  return *this;
}

}  // namespace Stonemere
