#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"

namespace Stonemere {

class GameObject;

// One pointer (the mouse or one touching finger) as the event system sees it. Positions are
// screen points with the origin at the bottom left.
struct PointerEventData {
  std::int64_t PointerId = -1;
  Vector2 Position;
  Vector2 Delta;
  Vector2 PressPosition;
  float ScrollDelta = 0.0f;  // wheel steps, positive away from the user
  bool Pressed = false;
  bool Dragging = false;
  // The graphic's object under the pointer when the event happened.
  GameObject* Hit = nullptr;
};

}  // namespace Stonemere
