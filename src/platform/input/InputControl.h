#pragma once
#include <string>

#include "platform/math/Vector2.h"

namespace Stonemere {

class InputDevice;

enum class ControlType { Button, Axis, Vector2 };

// One control of a device ("space" on the keyboard, "delta" of the mouse, "touch0/press").
// Every value is held as a 2-vector: buttons and axes use x only.
class InputControl {
 public:
  // A button counts as pressed from this actuation on.
  static constexpr float PressPoint = 0.5f;

  InputControl(InputDevice& device, std::string name, ControlType type)
      : _device(&device), _name(std::move(name)), _type(type) {}

  InputDevice& Device() const { return *_device; }
  const std::string& Name() const { return _name; }
  ControlType Type() const { return _type; }
  // Full control path, as bindings write it: "<Keyboard>/space".
  std::string Path() const;

  Vector2 Value() const { return _value; }
  float Actuation() const { return _type == ControlType::Vector2 ? _value.Magnitude() : (_value.x < 0 ? -_value.x : _value.x); }
  bool IsPressed() const { return Actuation() >= PressPoint; }

 private:
  friend class InputSystem;
  InputDevice* _device;
  std::string _name;
  ControlType _type;
  Vector2 _value;
};

}  // namespace Stonemere
