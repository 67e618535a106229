/*
 * Turns one finger's drag into a movement axis. Finger events from the touchscreen arrive between
 * OnEnable and OnDisable: FingerDown claims a finger and moves the picture under it, FingerMove
 * converts its distance from the picture into an amount, and FingerUp clears both. Update passes
 * the stored amount to the touch controller every frame, so a finger held still keeps moving the
 * player. Touch positions pass through CanvasPoint before they are compared with anything in the
 * interface.
 */
#include "input/TouchJoystick.h"

#include "input/DualTouchController.h"
#include "input/Joystick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRuntime.h"

namespace Stonemere {

namespace {
// After the touch controller's own update and before the player reads the axis.
constexpr int ExecutionOrderValue = InputControllerBase::ExecutionOrderValue + 1;
}  // namespace

TouchJoystick::TouchJoystick() { SetExecutionOrder(ExecutionOrderValue); }

InputSystem* TouchJoystick::FingerSource() const { return InputOf(*this); }

void TouchJoystick::OnEnable() {
  // Remembers the resting place that FingerUp restores; it is read before the subscription check,
  // so every enable refreshes it.
  if (_joystick && _joystick->RectTransform) _originalPosition = _joystick->RectTransform->AnchoredPosition;
  InputSystem* input = FingerSource();
  if (!input || _subscribed) return;
  // Keeps the system that was subscribed to, so OnDisable removes the handlers from that same one
  // without looking it up again.
  _subscribed = input;
  Touchscreen& touch = input->GetTouchscreen();
  _down = touch.OnFingerDown.Add([this](const Finger& f) { FingerDown(f); });
  _move = touch.OnFingerMove.Add([this](const Finger& f) { FingerMove(f); });
  _up = touch.OnFingerUp.Add([this](const Finger& f) { FingerUp(f); });
}

void TouchJoystick::OnDisable() {
  if (!_subscribed) return;
  Touchscreen& touch = _subscribed->GetTouchscreen();
  touch.OnFingerDown.Remove(_down);
  touch.OnFingerMove.Remove(_move);
  touch.OnFingerUp.Remove(_up);
  _subscribed = nullptr;
}

bool TouchJoystick::InRegion(Vector2 position) const {
  InputSystem* input = FingerSource();
  const Vector2 screen = input ? input->ScreenSize() : Vector2{Screen::Width(), Screen::Height()};
  // Touch y grows downward, so it is flipped to measure from the bottom: y = 900 on a
  // 1080-pixel-high screen gives 180. The region is therefore the bottom left corner.
  const float fromBottom = screen.y - position.y;
  return position.x <= screen.x / RegionWidthDivisor && fromBottom <= screen.y / RegionHeightDivisor;
}

Vector2 TouchJoystick::CanvasPoint(Vector2 position) const {
  InputSystem* input = FingerSource();
  const Vector2 pixels = input ? input->ScreenSize() : Vector2{Screen::Width(), Screen::Height()};
  // The interface measures in window points, which are pixels except on high-density screens.
  const float sx = Screen::Width() > 0 && pixels.x > 0 ? Screen::Width() / pixels.x : 1.0f;
  const float sy = Screen::Height() > 0 && pixels.y > 0 ? Screen::Height() / pixels.y : 1.0f;
  // Scales pixels to points and flips y to point up. With 2000 pixels over 1000 points the scale
  // is 0.5, so y = 1500 becomes (2000 - 1500) * 0.5 = 250.
  return {position.x * sx, (pixels.y - position.y) * sy};
}

bool TouchJoystick::OnOtherInterface(Vector2 canvasPoint) const {
  UIRuntime* ui = InterfaceOf(*this);
  GameObject* hit = ui ? ui->Events().Raycast(canvasPoint) : nullptr;
  if (!hit || hit == _touchArea) return false;
  // Climbs from the hit object to the root, so a touch on the knob or another child of the
  // joystick still counts as the joystick.
  for (Transform* t = &hit->GetTransform(); t; t = t->Parent())
    if (_joystick && t == &_joystick->GetTransform()) return false;
  return true;
}

void TouchJoystick::FingerDown(const Finger& finger) {
  // The first finger accepted owns the joystick until it lifts; later ones are ignored here and
  // fail the Index test in the other handlers.
  if (!FollowsFingers() || _movementFinger || !InRegion(finger.ScreenPosition)) return;
  const Vector2 point = CanvasPoint(finger.ScreenPosition);
  if (OnOtherInterface(point)) return;
  // The finger is claimed before the picture is checked, so it is tracked and released even when
  // no picture is linked.
  _movementFinger = finger;
  _movementAmount = {};
  Log::Info("Joystick held");
  if (!_joystick || !_joystick->RectTransform) return;
  RectTransform& picture = *_joystick->RectTransform;
  picture.GetGameObject().SetActive(true);
  picture.SizeDelta = _joystickSize;
  if (RectTransform* parent = picture.ParentRect()) picture.SetLocalPosition(parent->ScreenPointToLocal(point));
}

void TouchJoystick::FingerMove(const Finger& finger) {
  if (!FollowsFingers() || !_movementFinger || finger.Index != _movementFinger->Index) return;
  _movementFinger = finger;
  const float radius = _joystickSize.x * 0.5f;
  if (!_joystick || !_joystick->RectTransform || radius <= 0.0f) return;
  RectTransform& picture = *_joystick->RectTransform;
  RectTransform* parent = picture.ParentRect();
  if (!parent) return;
  Vector2 offset = parent->ScreenPointToLocal(CanvasPoint(finger.ScreenPosition)) - picture.LocalPosition();
  // Clamps the knob to the circle while keeping its direction; the tiny-length test guards the
  // normalization.
  if (offset.Magnitude() > radius) offset = offset.Magnitude() < 1e-5f ? Vector2{} : offset.Normalized() * radius;
  if (_joystick->Knob) _joystick->Knob->AnchoredPosition = offset;
  // Dividing by the radius keeps the length at 1 or less. With a width of 200 the radius is 100: a
  // drag of (30, 40) gives (0.3, 0.4), and (150, 0) is clamped to (100, 0) and gives (1, 0).
  _movementAmount = offset / radius;
}

void TouchJoystick::FingerUp(const Finger& finger) {
  if (!FollowsFingers() || !_movementFinger || finger.Index != _movementFinger->Index) return;
  _movementFinger.reset();
  _movementAmount = {};
  Log::Info("Joystick released");
  if (!_joystick || !_joystick->RectTransform) return;
  if (_joystick->Knob) _joystick->Knob->AnchoredPosition = {};
  _joystick->RectTransform->AnchoredPosition = _originalPosition;
}

void TouchJoystick::Update() {
  // A zero is sent as well, so releasing the finger or switching EnableJoystick off stops the
  // movement on the next update.
  if (_dualTouchController) _dualTouchController->UpdateMoveInputAxis(EnableJoystick ? _movementAmount : Vector2{});
}

}  // namespace Stonemere
