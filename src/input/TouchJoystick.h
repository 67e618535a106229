#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector2.h"

namespace Stonemere {

class Canvas;
class DualTouchController;
class GameObject;
class InputSystem;
class Joystick;

// The floating movement joystick: a finger that goes down in the lower-left part of the screen
// grabs it, the joystick jumps under the finger and its knob follows the finger within a
// radius; the deflection goes to the touch controller every frame.
class TouchJoystick : public Component {
 public:
  // The part of the screen that grabs it: x up to a 3.5th of the width, and up to 2.5ths of the
  // height from the bottom.
  static constexpr float RegionWidthDivisor = 3.5f;
  static constexpr float RegionHeightDivisor = 2.5f;

  TouchJoystick();

  bool EnableJoystick = false;             // pass the deflection on
  Vector2 _joystickSize{300.0f, 300.0f};   // the picture's size while held; half its x is the knob's reach
  Joystick* _joystick = nullptr;           // scene-authored
  DualTouchController* _dualTouchController = nullptr;  // scene-authored
  Canvas* _canvas = nullptr;               // scene-authored: the canvas the picture is on
  // Scene-authored, optional: the picture's own see-through catch area. A finger landing on any
  // other interface element (a tool-bar slot reaching into the corner) is the element's.
  GameObject* _touchArea = nullptr;

  // The finger holding it, and how far the knob is out (length at most 1).
  const std::optional<Finger>& MovementFinger() const { return _movementFinger; }
  Vector2 MovementAmount() const { return _movementAmount; }
  // Whether a finger at this position (pixels, origin top left) may grab the joystick.
  bool InRegion(Vector2 position) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // The tutorial's joystick follows no finger while it is switched off.
  virtual bool FollowsFingers() const { return true; }
  InputSystem* FingerSource() const;

 private:
  void FingerDown(const Finger& finger);
  void FingerMove(const Finger& finger);
  void FingerUp(const Finger& finger);
  bool OnOtherInterface(Vector2 canvasPoint) const;
  // A finger's pixel position (top left) as a point of the canvas (y up).
  Vector2 CanvasPoint(Vector2 position) const;

  std::optional<Finger> _movementFinger;
  Vector2 _movementAmount;
  Vector2 _originalPosition;  // where the picture rests (its anchored position)
  InputSystem* _subscribed = nullptr;
  Event<const Finger&>::Id _down = 0, _move = 0, _up = 0;
};

}  // namespace Stonemere
