#include "player/LookInputAxes.h"

#include "input/InputControllerBase.h"
#include "platform/engine/Time.h"
#include "player/PlayerManager.h"

namespace Stonemere {

float LookInputAxes::GetAxisValue(int axis) const {
  InputControllerBase* input = Player ? Player->Input() : nullptr;
  if (!input || !input->enabled() || !input->Focused) return 0.0f;
  // The orbit camera takes a rate and multiplies it by the frame time; the look input is this
  // frame's distance, so it goes out as that distance per this frame's time, which turns the
  // orbit as far per pixel as the first-person look at any frame rate.
  const float dt = Time::DeltaTime();
  if (dt <= 0.0f) return 0.0f;
  const Vector2 look = input->CurrentRotateDeltaInput * (MouseLook::LookFrameTime / dt);
  if (axis == 0) return look.x * Player->MouseLook.XSensitivity / OrbitDegreesPerUnit;
  if (axis == 1) return look.y * Player->MouseLook.YSensitivity / OrbitSpanDegrees;
  return 0.0f;
}

}  // namespace Stonemere
