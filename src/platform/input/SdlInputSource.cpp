/*
 * Translates SDL events into queued device events, so nothing here reaches a control until the
 * input system processes its queue. Handle is the single entry: the window's event calls it, or
 * the owner does when there is no window. It names keys and buttons, scales positions to drawable
 * pixels and remembers what is held, so that losing focus can release it. Switching touch controls
 * and setting the screen size act at once, ahead of the queue. In the other direction, a change of
 * the cursor lock in the input system drives SDL's relative mouse mode.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/render/Window.h"

namespace Stonemere {

namespace {
// Equal to InputSystem::MousePointer, so a pointer query made with this finger's source id asks
// about the mouse.
constexpr std::int64_t kEmulatedFinger = -1;
constexpr std::int64_t kSecondEmulatedFinger = -2;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr bool PhoneDefault = true;
#else
constexpr bool PhoneDefault = false;
#endif

// Null for a key not listed sends KeyName on to its "scancode" fallback.
const char* NamedKey(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_RETURN: return "enter";
    case SDL_SCANCODE_ESCAPE: return "escape";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_DELETE: return "delete";
    case SDL_SCANCODE_INSERT: return "insert";
    case SDL_SCANCODE_HOME: return "home";
    case SDL_SCANCODE_END: return "end";
    case SDL_SCANCODE_PAGEUP: return "pageUp";
    case SDL_SCANCODE_PAGEDOWN: return "pageDown";
    case SDL_SCANCODE_UP: return "upArrow";
    case SDL_SCANCODE_DOWN: return "downArrow";
    case SDL_SCANCODE_LEFT: return "leftArrow";
    case SDL_SCANCODE_RIGHT: return "rightArrow";
    case SDL_SCANCODE_LSHIFT: return "leftShift";
    case SDL_SCANCODE_RSHIFT: return "rightShift";
    case SDL_SCANCODE_LALT: return "leftAlt";
    case SDL_SCANCODE_RALT: return "rightAlt";
    case SDL_SCANCODE_LCTRL: return "leftCtrl";
    case SDL_SCANCODE_RCTRL: return "rightCtrl";
    case SDL_SCANCODE_MINUS: return "minus";
    case SDL_SCANCODE_EQUALS: return "equals";
    case SDL_SCANCODE_COMMA: return "comma";
    case SDL_SCANCODE_PERIOD: return "period";
    case SDL_SCANCODE_SLASH: return "slash";
    case SDL_SCANCODE_BACKSLASH: return "backslash";
    case SDL_SCANCODE_SEMICOLON: return "semicolon";
    case SDL_SCANCODE_APOSTROPHE: return "quote";
    case SDL_SCANCODE_LEFTBRACKET: return "leftBracket";
    case SDL_SCANCODE_RIGHTBRACKET: return "rightBracket";
    case SDL_SCANCODE_GRAVE: return "backquote";
    case SDL_SCANCODE_CAPSLOCK: return "capsLock";
    default: return nullptr;
  }
}

// Buttons without a name give null, and Handle drops them.
const char* ControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
    case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
    case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
    case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
    case SDL_CONTROLLER_BUTTON_START: return "start";
    case SDL_CONTROLLER_BUTTON_BACK: return "select";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
    default: return nullptr;
  }
}

// The negative side of a Sint16 is one step longer: -32768 / 32767 is just below -1, so it is
// clamped.
float StickAxis(Sint16 value) { return std::max(-1.0f, float(value) / 32767.0f); }

const char* MouseButtonName(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "leftButton";
    case SDL_BUTTON_RIGHT: return "rightButton";
    case SDL_BUTTON_MIDDLE: return "middleButton";
    default: return nullptr;
  }
}
}  // namespace

// Both listeners capture this object, so the window and the input system must outlive it: the
// destructor unsubscribes from both.
SdlInputSource::SdlInputSource(Window& window, InputSystem& input, bool emulateTouch)
    : _window(&window), _input(input), _emulateTouch(emulateTouch) {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  _eventListener = window.OnEvent.Add([this](const SDL_Event& e) { Handle(e); });
  _lockListener = _input.CursorLockChanged.Add([this](bool locked) { ApplyCursorLock(locked); });
  _input.SetScreenSize(DrawableSize());
  // A desktop with a touch screen starts with its keyboard and mouse: the first finger on the
  // screen switches. A phone plays by touch from the start.
  _input.SetTouchControls(_emulateTouch || PhoneDefault);
}

// Leaves _window null, which turns off cursor locking and makes ToPixels use a scale of 1.
SdlInputSource::SdlInputSource(InputSystem& input, bool emulateTouch, Vector2 drawableSize)
    : _drawableSize(drawableSize), _input(input), _emulateTouch(emulateTouch) {
  _input.SetScreenSize(drawableSize);
  _input.SetTouchControls(_emulateTouch);
}

// Controllers are closed while their subsystem is still running. The quit pairs with the init in
// the window constructor, as SDL counts these calls.
SdlInputSource::~SdlInputSource() {
  if (!_window) return;
  _window->OnEvent.Remove(_eventListener);
  _input.CursorLockChanged.Remove(_lockListener);
  for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Vector2 SdlInputSource::DrawableSize() const {
  return _window ? Vector2{float(_window->DrawableWidth()), float(_window->DrawableHeight())} : _drawableSize;
}

// Letters, digits and function keys are computed from their offset in SDL's consecutive codes: F5
// is 4 past F1, so it becomes "f5".
std::string SdlInputSource::KeyName(int scancode) {
  const auto code = SDL_Scancode(scancode);
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return std::string(1, char('a' + (code - SDL_SCANCODE_A)));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return std::string(1, char('1' + (code - SDL_SCANCODE_1)));
  // SDL places 0 after 9, outside the range tested above.
  if (code == SDL_SCANCODE_0) return "0";
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return "f" + std::to_string(1 + (code - SDL_SCANCODE_F1));
  if (const char* name = NamedKey(code)) return name;
  // No control of its own: still a key for "anyKey".
  return std::string("scancode") + std::to_string(scancode);
}

// SDL reports the mouse in window units, which differ from pixels on a high-density display: with
// a window 1280 wide and a drawable 2560 wide, x = 100 becomes 200. There is no offset, so the
// same scaling serves for deltas. A zero window size falls back to a scale of 1 instead of
// dividing by zero.
Vector2 SdlInputSource::ToPixels(int x, int y) const {
  int w = 0, h = 0;
  if (_window) SDL_GetWindowSize(_window->Native(), &w, &h);
  const Vector2 drawable = DrawableSize();
  const float sx = w > 0 ? drawable.x / float(w) : 1.0f;
  const float sy = h > 0 ? drawable.y / float(h) : 1.0f;
  return {float(x) * sx, float(y) * sy};
}

Vector2 SdlInputSource::WindowCentre() const { return DrawableSize() * 0.5f; }

void SdlInputSource::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a real finger, reported as such below
      // Deltas point up when the hand moves away, as the look expects; SDL's y grows downwards.
      Vector2 delta = ToPixels(e.motion.xrel, -e.motion.yrel);
      // True for timestamps up to and including the deadline: after a lock at tick 1000 the motion
      // through tick 1050 loses its delta, and 1051 counts again. The position is still passed on.
      // Zero means the cursor has not been locked yet.
      if (_ignoreMotionUntil != 0 && SDL_TICKS_PASSED(_ignoreMotionUntil, e.motion.timestamp)) delta = {};
      // A locked cursor is reported at the centre whatever coordinates SDL gives; only the delta
      // carries the motion.
      const Vector2 position = _input.CursorLocked() ? WindowCentre() : ToPixels(e.motion.x, e.motion.y);
      // Kept even when emulation queues nothing for a hovering mouse, since the second finger goes
      // down at this point.
      _lastPointer = position;
      if (!_emulateTouch) _input.QueueMouseMotion(position, delta);
      else if (_emulatedFingerDown) _input.QueueFingerMove(kEmulatedFinger, position);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also makes mouse clicks out of touches. Taking one would turn touch controls off just
      // after the finger turned them on.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Only a press switches, so letting go of a button leaves the current mode alone.
      if (down && !_emulateTouch) _input.SetTouchControls(false);
      const Vector2 position = _input.CursorLocked() ? WindowCentre() : ToPixels(e.button.x, e.button.y);
      if (_emulateTouch) {
        // Passes only real changes of state. If losing focus has already lifted the finger, the
        // button's own release arrives with both values false and is ignored.
        if (e.button.button != SDL_BUTTON_LEFT || down == _emulatedFingerDown) break;
        _emulatedFingerDown = down;
        if (down) _input.QueueFingerDown(kEmulatedFinger, position);
        else _input.QueueFingerUp(kEmulatedFinger, position);
      } else if (const char* name = MouseButtonName(e.button.button)) {
        // The position goes first so that it is current when the button's change is applied; the
        // zero delta adds no motion.
        _input.QueueMouseMotion(position, {});
        _input.QueueMouseButton(name, down);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      // With flipped ("natural") scrolling SDL reports the opposite sign, so y = -1 is turned back
      // into 1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      _input.QueueMouseScroll({float(e.wheel.x) * flip, float(e.wheel.y) * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vector2 drawable = DrawableSize();
      // SDL gives finger positions as fractions of the window: 0.5 on a drawable 1280 wide is
      // pixel 640.
      const Vector2 position{e.tfinger.x * drawable.x, e.tfinger.y * drawable.y};
      const auto source = std::int64_t(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) _input.SetTouchControls(true);
      if (e.type == SDL_FINGERDOWN) _input.QueueFingerDown(source, position);
      else if (e.type == SDL_FINGERMOTION) _input.QueueFingerMove(source, position);
      else _input.QueueFingerUp(source, position);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // In this event "which" is a device index, while the axis event below carries an instance
      // id. SDL sends a controller's events only once it is open, and the handle is kept for
      // closing in the destructor.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) _controllers.push_back(c);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.caxis.which);
      // An id that matches no open controller gives null.
      if (!c) break;
      // One axis event names a single axis, but a stick control takes x and y together. All the
      // axes are therefore read afresh from the controller and queued, including those that did
      // not move.
      auto axis = [c](SDL_GameControllerAxis a) { return StickAxis(SDL_GameControllerGetAxis(c, a)); };
      // Sticks report y down; the game's sticks point y up.
      _input.QueueGamepadControl("leftStick", {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
      _input.QueueGamepadControl("rightStick", {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
      // Triggers go from 0 to 1 in x alone; the lower bound removes any negative reading.
      _input.QueueGamepadControl("leftTrigger", {std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)), 0.0f});
      _input.QueueGamepadControl("rightTrigger", {std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)), 0.0f});
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = ControllerButton(e.cbutton.button))
        _input.QueueGamepadControl(name, {e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f, 0.0f});
      break;
    case SDL_WINDOWEVENT:
      // Keys released while another window has focus never reach us: let go of everything.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _input.SetScreenSize(DrawableSize());
      break;
    default: break;
  }
}

void SdlInputSource::HandleKey(int scancode, bool down, bool repeat) {
  // Auto-repeat would otherwise queue a new press again and again while a key is held.
  if (repeat) return;
  if (down && !_emulateTouch) _input.SetTouchControls(false);
  const std::string name = KeyName(scancode);
  // Each name is in the list at most once, so a loss of focus queues one release per held key.
  const auto held = std::find(_keysHeld.begin(), _keysHeld.end(), name);
  if (down && held == _keysHeld.end()) _keysHeld.push_back(name);
  if (!down && held != _keysHeld.end()) _keysHeld.erase(held);
  _input.QueueKey(name, down);
  const bool ctrl = scancode == SDL_SCANCODE_LCTRL || scancode == SDL_SCANCODE_RCTRL;
  // Both Ctrl keys share one finger. With left held, pressing right changes nothing; releasing
  // either lifts the finger, and the release of the other is then ignored. Ctrl has also been
  // queued as an ordinary key above.
  if (_emulateTouch && ctrl && down != _secondFingerDown) {
    _secondFingerDown = down;
    if (down) _input.QueueFingerDown(kSecondEmulatedFinger, _lastPointer);
    else _input.QueueFingerUp(kSecondEmulatedFinger, _lastPointer);
  }
}

// Mouse buttons are not tracked, so all three are released whether or not they were down. Clearing
// the finger flags keeps a late button or Ctrl release from lifting the same finger twice.
void SdlInputSource::ReleaseEverything() {
  for (const std::string& key : _keysHeld) _input.QueueKey(key, false);
  _keysHeld.clear();
  for (const char* button : {"leftButton", "rightButton", "middleButton"}) _input.QueueMouseButton(button, false);
  if (_emulatedFingerDown) _input.QueueFingerUp(kEmulatedFinger, _lastPointer);
  if (_secondFingerDown) _input.QueueFingerUp(kSecondEmulatedFinger, _lastPointer);
  _emulatedFingerDown = _secondFingerDown = false;
}

// Runs whenever the input system reports a change of its lock. Unlocking only leaves relative
// mode; locking first brings the pointer to the centre.
void SdlInputSource::ApplyCursorLock(bool locked) {
  // The mouse is a finger here, or fingers play: it must stay free to point.
  if (_emulateTouch || !_window) return;
  if (locked) {
    const Vector2 centre = WindowCentre();
    int w = 0, h = 0;
    SDL_GetWindowSize(_window->Native(), &w, &h);
    // The warp takes window units, not drawable pixels, so WindowCentre would miss the middle on a
    // high-density display.
    SDL_WarpMouseInWindow(_window->Native(), w / 2, h / 2);
    // The warp itself produces a motion event; Handle drops deltas for these 50 ms so that the
    // view does not jump.
    _ignoreMotionUntil = SDL_GetTicks() + 50;
    _lastPointer = centre;
    _input.QueueMouseMotion(centre, {});
  }
  // Relative mode hides the cursor and keeps motion coming when it would have hit an edge.
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

}  // namespace Stonemere
