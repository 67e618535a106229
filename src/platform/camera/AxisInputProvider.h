#pragma once

namespace Stonemere {

// A source of look axes for virtual cameras: axis 0 is horizontal, axis 1 vertical, in units
// per second of stick or pointer movement.
class AxisInputProvider {
 public:
  virtual ~AxisInputProvider() = default;
  virtual float GetAxisValue(int axis) const = 0;
};

}  // namespace Stonemere
