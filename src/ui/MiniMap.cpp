/*
 * Swaps the touch controls as the map appears and goes, input on and joystick off while it shows,
 * and switches the camera back once the map has left the stack.
 */
#include "ui/MiniMap.h"

#include "input/DualTouchController.h"
#include "platform/ui/Button.h"

namespace Stonemere {

void MiniMap::Awake() {
  if (_exit) _exit->OnClick.Add([this] {
    if (Close) Close();
  });
}

void MiniMap::OnChangeEnable() {
  if (_dualTouchController) _dualTouchController->EnableInputController();
  if (EnableJoystick) EnableJoystick(false);
}

void MiniMap::OnChangeDisable() {
  if (_dualTouchController) _dualTouchController->DisableInputController();
  if (EnableJoystick) EnableJoystick(true);
}

void MiniMap::OnRemovedFromStack() {
  if (LeaveMapView) LeaveMapView();
}

}  // namespace Stonemere
