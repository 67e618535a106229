/*
 * Builds the keyboard's set of button controls: one for each letter, digit and named key, then
 * four combined ones. Pointers to the combined controls are kept so that the lookups can tell them
 * from real keys.
 */
#include "platform/input/Keyboard.h"

#include <array>

namespace Stonemere {

namespace {
constexpr std::array kNamedKeys = {
    "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end", "pageUp",
    "pageDown", "upArrow", "downArrow", "leftArrow", "rightArrow", "leftShift", "rightShift",
    "leftAlt", "rightAlt", "leftCtrl", "rightCtrl", "minus", "equals", "comma", "period", "slash",
    "backslash", "semicolon", "quote", "leftBracket", "rightBracket", "backquote", "capsLock",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
}

Keyboard::Keyboard() : InputDevice("Keyboard") {
  for (char c = 'a'; c <= 'z'; ++c) AddControl(std::string(1, c), ControlType::Button);
  for (char c = '0'; c <= '9'; ++c) AddControl(std::string(1, c), ControlType::Button);
  for (const char* name : kNamedKeys) AddControl(name, ControlType::Button);
  _shift = &AddControl("shift", ControlType::Button);
  _alt = &AddControl("alt", ControlType::Button);
  _ctrl = &AddControl("ctrl", ControlType::Button);
  _anyKey = &AddControl("anyKey", ControlType::Button);
}

// The combined controls are recognised by pointer: "leftShift" gives its control, "shift" gives
// null.
InputControl* Keyboard::FindKey(std::string_view name) const {
  InputControl* control = FindControl(name);
  if (control == _shift || control == _alt || control == _ctrl || control == _anyKey) return nullptr;
  return control;
}

// "anyKey" is left out because, once pressed, it would keep its own answer true. The combined
// shift, alt and ctrl do count, so they must be current before this is asked.
bool Keyboard::AnyKeyHeld() const {
  for (const auto& control : Controls())
    if (control.get() != _anyKey && control->IsPressed()) return true;
  return false;
}

}  // namespace Stonemere
