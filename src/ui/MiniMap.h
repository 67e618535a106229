#pragma once
#include <functional>

#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class DualTouchController;

// The mini-map overlay, on screen while the player looks down through the mini-map camera. The
// world's controls stay on under it (the player walks on the map), the on-screen joystick off.
class MiniMap : public UIStack {
 public:
  // Scene-authored.
  DualTouchController* _dualTouchController = nullptr;  // unset on desktop
  Button* _exit = nullptr;
  // The player's mini-map toggle: closing goes through it, so the camera switches back too.
  std::function<void()> Close;
  // Switches the player's camera back from the map without touching the stack: the map left
  // it some other way (the back key, or GoHome under a dialog).
  std::function<void()> LeaveMapView;
  // The touch controls' joystick switch; unset on desktop, which has none.
  std::function<void(bool enabled)> EnableJoystick;

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;
  void OnRemovedFromStack() override;
};

}  // namespace Stonemere
