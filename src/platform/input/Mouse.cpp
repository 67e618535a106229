/*
 * Creates the mouse's controls and keeps pointers to the three vector ones; the buttons are found
 * by name instead.
 */
#include "platform/input/Mouse.h"

namespace Stonemere {

Mouse::Mouse() : InputDevice("Mouse") {
  _position = &AddControl("position", ControlType::Vector2);
  _delta = &AddControl("delta", ControlType::Vector2);
  _scroll = &AddControl("scroll", ControlType::Vector2);
  AddControl("leftButton", ControlType::Button);
  AddControl("rightButton", ControlType::Button);
  AddControl("middleButton", ControlType::Button);
}

}  // namespace Stonemere
