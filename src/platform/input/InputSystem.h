#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Touchscreen.h"

namespace Stonemere {

class Component;
class Engine;
class InputAction;

// The devices and the enabled actions. Device events are queued as they arrive (from the
// window, or injected by tests) and reach the actions' phase callbacks and finger tracking when
// ProcessEvents runs: once per frame, in the engine's input-callback stage, after the physics
// steps and before the interface events and every Update.
class InputSystem {
 public:
  // The pointer id of the mouse in pointer queries; touch slots are 0, 1, ...
  static constexpr std::int64_t MousePointer = -1;

  // Detached: nothing calls ProcessEvents but the owner.
  InputSystem();
  // Processes its events in `engine`'s input-callback stage, and is the engine's input system
  // (InputOf) while it lives. It may outlive the engine.
  explicit InputSystem(Engine& engine);
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  ~InputSystem();

  Keyboard& GetKeyboard() { return _keyboard; }
  Mouse& GetMouse() { return _mouse; }
  Gamepad& GetGamepad() { return _gamepad; }
  Touchscreen& GetTouchscreen() { return _touchscreen; }
  InputDevice* FindDevice(std::string_view layout);
  // "<Keyboard>/space", "<Touchscreen>/touch0/delta"; null when the path names no control.
  InputControl* FindControl(std::string_view path);

  // Device events. Key and button names are control names ("space", "leftButton"); positions
  // are pixels with the origin at the top left; `source` tells fingers apart.
  void QueueKey(std::string_view key, bool down);
  void QueueMouseMotion(Vector2 position, Vector2 delta);
  void QueueMouseButton(std::string_view button, bool down);
  void QueueMouseScroll(Vector2 scroll);
  void QueueGamepadControl(std::string_view control, Vector2 value);
  void QueueFingerDown(std::int64_t source, Vector2 position);
  void QueueFingerMove(std::int64_t source, Vector2 position);
  void QueueFingerUp(std::int64_t source, Vector2 position);
  bool HasQueuedEvents() const { return !_queue.empty(); }

  // Applies the queued events in order and reports every change to the actions bound to it.
  // Motion deltas add up over one frame and fall back to zero in the next frame without motion.
  void ProcessEvents();

  // Whether the mouse, or the finger in a touch slot, is over an interface element. The
  // interface layer answers through the query it installs, which receives MousePointer or the
  // platform's id of the finger; without a query nothing is.
  using PointerQuery = std::function<bool(std::int64_t pointer)>;
  void SetPointerOverInterfaceQuery(PointerQuery query) { _pointerQuery = std::move(query); }
  bool IsPointerOverInterface() const { return _pointerQuery && _pointerQuery(MousePointer); }
  bool IsTouchOverInterface(int slot) const;
  // Whether the interface takes the keys for typing; while it does, key presses reach no action
  // (a name typed in a field opens no screens), while releases still do.
  using TextEntryQuery = std::function<bool()>;
  void SetTextEntryQuery(TextEntryQuery query) { _textEntryQuery = std::move(query); }

  // Whether the game should play with its touch controls: the mouse acts as a finger, or the
  // device has a touch screen. The window's input source decides at start.
  // It changes while playing on a device with both (a finger on the screen, then a key), and
  // TouchControlsChanged tells. There is no cursor to lock while touch controls are on.
  bool TouchControls() const { return _touchControls; }
  void SetTouchControls(bool touch);
  Event<bool> TouchControlsChanged;

  // Size of the area pointer positions are measured in (the window's drawable pixels).
  Vector2 ScreenSize() const { return _screenSize; }
  void SetScreenSize(Vector2 size) { _screenSize = size; }

  // A locked cursor is hidden and held at the window centre while motion still arrives. With
  // touch controls on it stays free.
  void SetCursorLocked(bool locked);
  bool CursorLocked() const { return _cursorLocked; }
  Event<bool> CursorLockChanged;

 private:
  friend class InputAction;
  struct QueuedEvent {
    enum class Kind { Key, MouseMotion, MouseButton, MouseScroll, Gamepad, FingerDown, FingerMove, FingerUp };
    Kind What;
    std::string Name;
    bool Down = false;
    Vector2 Value;
    Vector2 Delta;
    std::int64_t Source = 0;
  };

  void Register(InputAction& action);
  void Unregister(InputAction& action);
  void Apply(const QueuedEvent& e);
  static bool IsPress(const QueuedEvent& e);
  static bool IsRelease(const QueuedEvent& e);
  void ApplyKey(const std::string& key, bool down);
  void ApplyFingerDown(std::int64_t source, Vector2 position);
  void ApplyFingerMove(std::int64_t source, Vector2 position);
  void ApplyFingerUp(std::int64_t source, Vector2 position);
  void AddDelta(InputControl& control, Vector2 delta);
  void ResetStillDeltas();
  void SetControl(InputControl& control, Vector2 value);
  void SetButton(InputControl& control, bool down) { SetControl(control, {down ? 1.0f : 0.0f, 0.0f}); }

  Keyboard _keyboard;
  Mouse _mouse;
  Gamepad _gamepad;
  Touchscreen _touchscreen;
  std::vector<QueuedEvent> _queue;
  std::vector<InputAction*> _actions;
  std::vector<InputControl*> _deltaControls;
  std::vector<InputControl*> _movedThisFrame;
  std::set<std::string> _otherKeysHeld;  // keys without a control of their own still count as "anyKey"
  PointerQuery _pointerQuery;
  TextEntryQuery _textEntryQuery;
  Vector2 _screenSize{1280.0f, 720.0f};
  bool _cursorLocked = false;
  bool _touchControls = false;
  Engine* _engine = nullptr;
  std::weak_ptr<const void> _engineLifetime;  // expired once the engine is gone
  std::uint64_t _stageId = 0;
};

// The input system of the engine the component runs in; null without one (tests and headless
// runs that make none, components made on their own).
InputSystem* InputOf(const Component& component);

}  // namespace Stonemere
