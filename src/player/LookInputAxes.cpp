#include "player/LookInputAxes.h"

#include "input/InputControllerBase.h"
#include "player/PlayerManager.h"

namespace Stonemere {

float LookInputAxes::GetAxisValue(int axis) const {
  InputControllerBase* input = Player ? Player->Input() : nullptr;
  if (!input || !input->enabled() || !input->Focused) return 0.0f;
  const Vector2 look = input->CurrentRotateDeltaInput;
  if (axis == 0) return look.x * Player->MouseLook.XSensitivity / OrbitDegreesPerUnit;
  if (axis == 1) return look.y * Player->MouseLook.YSensitivity / OrbitSpanDegrees;
  return 0.0f;
}

}  // namespace Stonemere
