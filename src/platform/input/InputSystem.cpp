/*
 * Queues raw device events and, when ProcessEvents runs, turns them into control values and action
 * callbacks. The Queue calls only store an event; Apply later sorts it to its device, and
 * SetControl saves a changed value and tells the registered actions that use that control.
 * Callbacks run in the middle of this pass and may queue events or enable and disable actions, so
 * the loops work on copies. Delta controls fall back to zero in a pass that does not move them.
 * Touch and cursor modes are separate flags with their own change events.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputAction.h"

namespace Stonemere {

InputSystem::InputSystem() {
  _deltaControls = {&_mouse.Delta(), &_mouse.Scroll()};
  for (int i = 0; i < Touchscreen::SlotCount; ++i) _deltaControls.push_back(&_touchscreen.Delta(i));
}

InputSystem::InputSystem(Engine& engine) : InputSystem() {
  _engine = &engine;
  // The engine may go away first; this lets the destructor find out without touching it.
  _engineLifetime = engine.Lifetime();
  _stageId = engine.AddStageHandler(FrameStage::InputCallbacks, [this] { ProcessEvents(); });
  engine.SetInput(this);
}

InputSystem::~InputSystem() {
  // Actions still enabled here would point at devices that are going away.
  const std::vector<InputAction*> actions = _actions;
  // Walks a copy, because Unregister erases from `_actions`.
  for (InputAction* action : actions) action->Disable();
  if (_engine && !_engineLifetime.expired()) {
    _engine->RemoveStageHandler(_stageId);
    // Another input system may have taken this place since, and it must stay set.
    if (_engine->GetInput() == this) _engine->SetInput(nullptr);
  }
}

InputSystem* InputOf(const Component& component) {
  Engine* engine = component.GetEngine();
  return engine ? engine->GetInput() : nullptr;
}

InputDevice* InputSystem::FindDevice(std::string_view layout) {
  for (InputDevice* device : std::initializer_list<InputDevice*>{&_keyboard, &_mouse, &_gamepad, &_touchscreen})
    if (device->Layout() == layout) return device;
  return nullptr;
}

InputControl* InputSystem::FindControl(std::string_view path) {
  if (path.size() < 4 || path.front() != '<') return nullptr;
  const auto close = path.find(">/");
  if (close == std::string_view::npos) return nullptr;
  // For "<Keyboard>/space", `close` is 9: the device name is the 8 characters from index 1 and the
  // control name starts at 11.
  InputDevice* device = FindDevice(path.substr(1, close - 1));
  return device ? device->FindControl(path.substr(close + 2)) : nullptr;
}

void InputSystem::QueueKey(std::string_view key, bool down) {
  _queue.push_back({QueuedEvent::Kind::Key, std::string(key), down, {}, {}, 0});
}
void InputSystem::QueueMouseMotion(Vector2 position, Vector2 delta) {
  _queue.push_back({QueuedEvent::Kind::MouseMotion, {}, false, position, delta, 0});
}
void InputSystem::QueueMouseButton(std::string_view button, bool down) {
  _queue.push_back({QueuedEvent::Kind::MouseButton, std::string(button), down, {}, {}, 0});
}
void InputSystem::QueueMouseScroll(Vector2 scroll) {
  // The scroll amount travels in the field that motion events use for the position; Apply reads it
  // back as a delta.
  _queue.push_back({QueuedEvent::Kind::MouseScroll, {}, false, scroll, {}, 0});
}
void InputSystem::QueueGamepadControl(std::string_view control, Vector2 value) {
  _queue.push_back({QueuedEvent::Kind::Gamepad, std::string(control), false, value, {}, 0});
}
void InputSystem::QueueFingerDown(std::int64_t source, Vector2 position) {
  _queue.push_back({QueuedEvent::Kind::FingerDown, {}, true, position, {}, source});
}
void InputSystem::QueueFingerMove(std::int64_t source, Vector2 position) {
  _queue.push_back({QueuedEvent::Kind::FingerMove, {}, true, position, {}, source});
}
void InputSystem::QueueFingerUp(std::int64_t source, Vector2 position) {
  _queue.push_back({QueuedEvent::Kind::FingerUp, {}, false, position, {}, source});
}

void InputSystem::ProcessEvents() {
  // Emptied before the first event, so that the first movement of a delta control replaces the
  // value left from the last pass.
  _movedThisFrame.clear();
  // A press and its release in one frame (a quick tap on a slow frame) would leave nothing for
  // Update to see, so the release and whatever came after it wait for the next frame.
  std::vector<std::pair<QueuedEvent::Kind, std::string>> pressed;
  auto key = [](const QueuedEvent& e) {
    // Finger events carry no name, so fingers are told apart by their source number.
    return std::pair{e.What, e.What == QueuedEvent::Kind::FingerDown || e.What == QueuedEvent::Kind::FingerUp
                                 ? std::to_string(e.Source)
                                 : e.Name};
  };
  std::size_t i = 0;
  // Events queued by callbacks run in this same pass, after the ones already waiting.
  for (; i < _queue.size(); ++i) {
    // A copy, because a callback that queues an event may move the stored ones.
    const QueuedEvent e = _queue[i];
    if (IsRelease(e)) {
      auto id = key(e);
      // Finger presses and releases have different kinds, so the release takes the press kind to
      // find its match.
      if (e.What == QueuedEvent::Kind::FingerUp) id.first = QueuedEvent::Kind::FingerDown;
      // Stopping here keeps the order of the remaining events. `pressed` starts empty in the next
      // pass, so the release then goes through: down, up, down, up of one key becomes down, then
      // up and down, then up over three passes.
      if (std::find(pressed.begin(), pressed.end(), id) != pressed.end()) break;
    } else if (IsPress(e)) {
      pressed.push_back(key(e));
    }
    Apply(e);
  }
  _queue.erase(_queue.begin(), _queue.begin() + std::ptrdiff_t(i));
  ResetStillDeltas();
}

bool InputSystem::IsPress(const QueuedEvent& e) {
  using Kind = QueuedEvent::Kind;
  return ((e.What == Kind::Key || e.What == Kind::MouseButton) && e.Down) || e.What == Kind::FingerDown;
}

bool InputSystem::IsRelease(const QueuedEvent& e) {
  using Kind = QueuedEvent::Kind;
  return ((e.What == Kind::Key || e.What == Kind::MouseButton) && !e.Down) || e.What == Kind::FingerUp;
}

void InputSystem::Apply(const QueuedEvent& e) {
  using Kind = QueuedEvent::Kind;
  switch (e.What) {
    case Kind::Key:
      // Text entry swallows presses but not releases, so a key held when typing began does not
      // stay pressed.
      if (!(e.Down && _textEntryQuery && _textEntryQuery())) ApplyKey(e.Name, e.Down);
      break;
    case Kind::MouseMotion:
      // Position goes first, so a handler of the delta reads where the mouse is now.
      SetControl(_mouse.Position(), e.Value);
      AddDelta(_mouse.Delta(), e.Delta);
      break;
    case Kind::MouseButton:
      // The type check keeps a name such as "delta" from being written as a button.
      if (InputControl* button = _mouse.FindControl(e.Name); button && button->Type() == ControlType::Button)
        SetButton(*button, e.Down);
      break;
    case Kind::MouseScroll: AddDelta(_mouse.Scroll(), e.Value); break;
    case Kind::Gamepad:
      if (InputControl* control = _gamepad.FindControl(e.Name)) SetControl(*control, e.Value);
      break;
    case Kind::FingerDown: ApplyFingerDown(e.Source, e.Value); break;
    case Kind::FingerMove: ApplyFingerMove(e.Source, e.Value); break;
    case Kind::FingerUp: ApplyFingerUp(e.Source, e.Value); break;
  }
}

void InputSystem::ApplyKey(const std::string& key, bool down) {
  if (InputControl* control = _keyboard.FindKey(key)) {
    SetButton(*control, down);
  } else if (down) {
    // Keys without a control are remembered here only so that they count for AnyKey below.
    _otherKeysHeld.insert(key);
  } else {
    _otherKeysHeld.erase(key);
  }
  auto held = [this](const char* name) { return _keyboard.FindControl(name)->IsPressed(); };
  // Worked out from both sides each time, so letting go of left shift while right shift is held
  // keeps Shift pressed.
  SetButton(_keyboard.Shift(), held("leftShift") || held("rightShift"));
  SetButton(_keyboard.Alt(), held("leftAlt") || held("rightAlt"));
  SetButton(_keyboard.Ctrl(), held("leftCtrl") || held("rightCtrl"));
  SetButton(_keyboard.AnyKey(), _keyboard.AnyKeyHeld() || !_otherKeysHeld.empty());
}

void InputSystem::ApplyFingerDown(std::int64_t source, Vector2 position) {
  // A second down from a source that already has a slot counts as a move, so it takes no further
  // slot.
  if (_touchscreen.SlotOf(source) >= 0) return ApplyFingerMove(source, position);
  const int slot = _touchscreen.TakeSlot(source);
  if (slot < 0) return;  // more fingers than slots: the extra ones are ignored
  const Finger& finger = _touchscreen.AddFinger(slot, position, Time::UnscaledTimeSinceStart());
  const Finger copy = finger;
  // Position first, so a press handler reads where the finger is.
  SetControl(_touchscreen.Position(slot), position);
  SetButton(_touchscreen.Press(slot), true);
  _touchscreen.OnFingerDown.Invoke(copy);
}

void InputSystem::ApplyFingerMove(std::int64_t source, Vector2 position) {
  const int slot = _touchscreen.SlotOf(source);
  Finger* finger = slot < 0 ? nullptr : _touchscreen.MutableFinger(slot);
  // Ends here for a source without a finger and for a finger that has not moved.
  if (!finger || finger->ScreenPosition == position) return;
  finger->Delta = position - finger->ScreenPosition;
  finger->ScreenPosition = position;
  const Finger copy = *finger;
  SetControl(_touchscreen.Position(slot), position);
  AddDelta(_touchscreen.Delta(slot), copy.Delta);
  _touchscreen.OnFingerMove.Invoke(copy);
}

void InputSystem::ApplyFingerUp(std::int64_t source, Vector2 position) {
  const int slot = _touchscreen.SlotOf(source);
  if (slot < 0) return;
  // The last stretch of travel is applied before the release, and the finger is removed only after
  // the release handlers have run.
  ApplyFingerMove(source, position);
  SetButton(_touchscreen.Press(slot), false);
  const Finger lifted = _touchscreen.RemoveFinger(slot);
  _touchscreen.OnFingerUp.Invoke(lifted);
}

void InputSystem::AddDelta(InputControl& control, Vector2 delta) {
  const bool first = std::find(_movedThisFrame.begin(), _movedThisFrame.end(), &control) == _movedThisFrame.end();
  if (first) _movedThisFrame.push_back(&control);
  // Movements of 3 and 2 in one pass give 5; a movement of 4 in the next pass gives 4, not 9.
  SetControl(control, first ? delta : control.Value() + delta);
}

void InputSystem::ResetStillDeltas() {
  for (InputControl* control : _deltaControls)
    if (std::find(_movedThisFrame.begin(), _movedThisFrame.end(), control) == _movedThisFrame.end())
      SetControl(*control, {});
}

void InputSystem::SetControl(InputControl& control, Vector2 value) {
  // An unchanged value ends here, so actions hear only of changes.
  if (control._value == value) return;
  control._value = value;
  // A copy: handlers may enable or disable actions while we go.
  const std::vector<InputAction*> actions = _actions;
  for (InputAction* action : actions) {
    // An earlier handler may have disabled this action, so it is looked up by address before it is
    // used.
    if (std::find(_actions.begin(), _actions.end(), action) == _actions.end()) continue;
    const auto& controls = action->Controls();
    if (std::find(controls.begin(), controls.end(), &control) != controls.end()) action->OnControlChanged(control);
  }
}

void InputSystem::Register(InputAction& action) {
  // Registering twice has no effect; a second entry would notify the action twice for each change.
  if (std::find(_actions.begin(), _actions.end(), &action) == _actions.end()) _actions.push_back(&action);
}

void InputSystem::Unregister(InputAction& action) { std::erase(_actions, &action); }

bool InputSystem::IsTouchOverInterface(int slot) const {
  if (!_pointerQuery || slot < 0 || slot >= Touchscreen::SlotCount) return false;
  const auto& source = _touchscreen._slots[slot].Source;
  // A slot without a finger has no source and so is never over the interface.
  return source && _pointerQuery(*source);
}

void InputSystem::SetTouchControls(bool touch) {
  if (_touchControls == touch) return;
  _touchControls = touch;
  Log::Info(touch ? "Touch controls on" : "Touch controls off");
  // The cursor is released before listeners hear of touch mode. Turning touch mode off does not
  // lock it again.
  if (touch) SetCursorLocked(false);
  TouchControlsChanged.Invoke(touch);
}

void InputSystem::SetCursorLocked(bool locked) {
  // Touch mode refuses a lock, while a release still passes.
  if (locked && _touchControls) return;
  if (_cursorLocked == locked) return;
  _cursorLocked = locked;
  Log::Info(locked ? "Cursor locked" : "Cursor released");
  CursorLockChanged.Invoke(locked);
}

}  // namespace Stonemere
