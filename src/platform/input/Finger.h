#pragma once
#include "platform/math/Vector2.h"

namespace Stonemere {

// One finger on the touch screen, as finger tracking reports it.
struct Finger {
  int Index = 0;  // its touch slot: 0 is "touch0"
  Vector2 ScreenPosition;       // pixels, origin top left
  Vector2 StartScreenPosition;  // where it went down
  Vector2 Delta;                // motion of its last move
  double StartTime = 0.0;       // unscaled seconds since start when it went down
};

}  // namespace Stonemere
