#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputControl.h"

namespace Stonemere {

// A device with named controls; its layout name is the part of a control path in angle brackets.
class InputDevice {
 public:
  explicit InputDevice(std::string layout) : _layout(std::move(layout)) {}
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;
  virtual ~InputDevice() = default;

  const std::string& Layout() const { return _layout; }
  // The control named by the part of a path after the device ("space", "touch0/delta"), or null.
  InputControl* FindControl(std::string_view name) const;
  const std::vector<std::unique_ptr<InputControl>>& Controls() const { return _controls; }

 protected:
  InputControl& AddControl(std::string name, ControlType type);

 private:
  std::string _layout;
  std::vector<std::unique_ptr<InputControl>> _controls;
};

}  // namespace Stonemere
