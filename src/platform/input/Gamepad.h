#pragma once
#include "platform/input/InputDevice.h"

namespace Stonemere {

// Sticks ("leftStick", "rightStick", each −1 … 1 per axis, y up), triggers ("leftTrigger",
// "rightTrigger", 0 … 1) and buttons ("buttonSouth", "buttonEast", "buttonWest", "buttonNorth",
// "leftShoulder", "rightShoulder", "leftStickPress", "rightStickPress", "start", "select",
// "dpad/up", "dpad/down", "dpad/left", "dpad/right").
class Gamepad : public InputDevice {
 public:
  Gamepad();
};

}  // namespace Stonemere
