/*
 * Builds a device's control list and finds controls by exact name.
 */
#include "platform/input/InputDevice.h"

namespace Stonemere {

std::string InputControl::Path() const { return "<" + _device->Layout() + ">/" + _name; }

InputControl* InputDevice::FindControl(std::string_view name) const {
  for (const auto& control : _controls)
    if (control->Name() == name) return control.get();
  return nullptr;
}

InputControl& InputDevice::AddControl(std::string name, ControlType type) {
  // Controls are allocated singly, so references to them survive later additions.
  _controls.push_back(std::make_unique<InputControl>(*this, std::move(name), type));
  return *_controls.back();
}

}  // namespace Stonemere
