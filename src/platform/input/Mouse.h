#pragma once
#include "platform/input/InputDevice.h"

namespace Stonemere {

// "position" (pixels, origin top left), "delta" (motion this frame, same axes), "scroll"
// (wheel this frame, y up), "leftButton", "rightButton", "middleButton".
class Mouse : public InputDevice {
 public:
  Mouse();
  InputControl& Position() const { return *_position; }
  InputControl& Delta() const { return *_delta; }
  InputControl& Scroll() const { return *_scroll; }

 private:
  InputControl* _position;
  InputControl* _delta;
  InputControl* _scroll;
};

}  // namespace Stonemere
