/*
 * Averages the rates of single frames and renews the text about twice a second.
 */
#include "app/FrameRateReadout.h"

#include "platform/engine/Time.h"

namespace Stonemere {

void FrameRateReadout::LateUpdate() {
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0.0f) return;
  _timeLeft -= dt;
  // Frames of 0.01 and 0.04 seconds give (100 + 25) / 2, shown as 62.
  _accum += 1.0f / dt;
  ++_frames;
  if (_timeLeft <= 0.0f) {
    _fps = int(_accum / float(_frames));
    _text = std::to_string(_fps) + " FPS";
    _accum = 0.0f;
    _frames = 0;
    _timeLeft = 0.5f;
  }
}

}  // namespace Stonemere
