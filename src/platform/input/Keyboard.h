#pragma once
#include "platform/input/InputDevice.h"

namespace Stonemere {

// Every key is a button named as bindings write it: "a" … "z", "0" … "9", "space", "f5",
// "escape", "leftShift". "shift", "alt" and "ctrl" are pressed while either of their two keys
// is, and "anyKey" while any key is.
class Keyboard : public InputDevice {
 public:
  Keyboard();

  // A real key (not one of the combined controls), or null.
  InputControl* FindKey(std::string_view name) const;
  bool AnyKeyHeld() const;

  InputControl& Shift() const { return *_shift; }
  InputControl& Alt() const { return *_alt; }
  InputControl& Ctrl() const { return *_ctrl; }
  InputControl& AnyKey() const { return *_anyKey; }

 private:
  InputControl* _shift;
  InputControl* _alt;
  InputControl* _ctrl;
  InputControl* _anyKey;
};

}  // namespace Stonemere
