#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

// Frames per second averaged over half-second windows, shown in a corner of the screen.
class FrameRateReadout : public Component {
 public:
  void LateUpdate() override;
  const std::string& Text() const { return _text; }
  int FramesPerSecond() const { return _fps; }

 private:
  float _accum = 0.0f;
  int _frames = 0;
  float _timeLeft = 0.0f;
  int _fps = 0;
  std::string _text = "-- FPS";
};

}  // namespace Stonemere
