/*
 * Keeps an extra finger-move subscription on top of the base joystick, from enabling until
 * disabling or an earlier unregister by the tutorial.
 */
#include "input/TouchJoystickTutorial.h"

#include "platform/input/InputSystem.h"

namespace Stonemere {

void TouchJoystickTutorial::OnEnable() {
  TouchJoystick::OnEnable();
  InputSystem* input = FingerSource();
  // A non-zero id means the handler is already in place, so it is not added twice.
  if (!input || _tutorialMove) return;
  _tutorialSource = input;
  _tutorialMove = input->GetTouchscreen().OnFingerMove.Add([this](const Finger& finger) {
    if (_tutorial) _tutorial(finger);
  });
}

void TouchJoystickTutorial::OnDisable() {
  UnregisterEventTutorial();
  TouchJoystick::OnDisable();
}

void TouchJoystickTutorial::UnregisterEventTutorial() {
  if (_tutorialSource && _tutorialMove) _tutorialSource->GetTouchscreen().OnFingerMove.Remove(_tutorialMove);
  _tutorialMove = 0;
  _tutorialSource = nullptr;
}

}  // namespace Stonemere
