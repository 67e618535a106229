#pragma once
#include "platform/camera/AxisInputProvider.h"
#include "platform/engine/Component.h"

namespace Stonemere {

class PlayerManager;

// The orbit camera's axis source: the player's look input, scaled so the orbit turns as fast
// as the first-person look does.
class LookInputAxes : public Component, public AxisInputProvider {
 public:
  PlayerManager* Player = nullptr;
  float OrbitDegreesPerUnit = 150.0f;  // the orbit camera's horizontal speed
  float OrbitSpanDegrees = 160.0f;     // the pitch range its vertical axis stands for

  float GetAxisValue(int axis) const override;
};

}  // namespace Stonemere
