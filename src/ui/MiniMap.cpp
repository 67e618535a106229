#include "ui/MiniMap.h"

#include "input/InputControllerBase.h"
#include "platform/ui/Button.h"

namespace Stonemere {

void MiniMap::Awake() {
  if (_exit) _exit->OnClick.Add([this] {
    if (Close) Close();
  });
}

void MiniMap::OnChangeEnable() {
  if (_inputController) _inputController->enabled(true);
  if (EnableJoystick) EnableJoystick(false);
}

void MiniMap::OnChangeDisable() {
  if (_inputController) _inputController->enabled(false);
  if (EnableJoystick) EnableJoystick(true);
}

void MiniMap::OnRemovedFromStack() {
  if (LeaveMapView) LeaveMapView();
}

}  // namespace Stonemere
