/*
 * Registers the gamepad's controls once, in its constructor: sticks as two-axis values, triggers
 * as single axes, and the rest, the four dpad directions included, as separate buttons.
 */
#include "platform/input/Gamepad.h"

namespace Stonemere {

Gamepad::Gamepad() : InputDevice("Gamepad") {
  AddControl("leftStick", ControlType::Vector2);
  AddControl("rightStick", ControlType::Vector2);
  AddControl("leftTrigger", ControlType::Axis);
  AddControl("rightTrigger", ControlType::Axis);
  for (const char* name : {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder",
                           "leftStickPress", "rightStickPress", "start", "select", "dpad/up", "dpad/down", "dpad/left",
                           "dpad/right"})
    AddControl(name, ControlType::Button);
}

}  // namespace Stonemere
