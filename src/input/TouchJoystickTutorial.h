#pragma once
#include <functional>

#include "input/TouchJoystick.h"

namespace Stonemere {

// The tutorial's joystick: it follows no finger while switched off (a finger down as it is
// switched off keeps it, and its release is ignored), and it reports every finger movement to
// the tutorial until the tutorial has seen enough.
class TouchJoystickTutorial : public TouchJoystick {
 public:
  // The tutorial's handler of finger movement, set by the tutorial scene (the input sits below
  // the tutorial). Unset, nothing is reported.
  std::function<void(const Finger& finger)> _tutorial;

  // The tutorial's joystick step is done: stop reporting movement to it.
  void UnregisterEventTutorial();
  bool ReportsToTutorial() const { return _tutorialMove != 0; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool FollowsFingers() const override { return EnableJoystick; }

 private:
  InputSystem* _tutorialSource = nullptr;
  Event<const Finger&>::Id _tutorialMove = 0;
};

}  // namespace Stonemere
