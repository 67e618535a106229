#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/math/Vector2.h"

union SDL_Event;
struct _SDL_GameController;

namespace Stonemere {

class InputSystem;
class Window;

// Feeds the window's SDL events into the input system's devices: keys by their position on the
// keyboard (W A S D stay where they are on any layout), the mouse in drawable pixels, the wheel,
// fingers, and game controllers. With touch emulation the mouse's left button is a finger, and
// holding Ctrl keeps a second finger down where the pointer was when Ctrl went down.
class SdlInputSource {
 public:
  SdlInputSource(Window& window, InputSystem& input, bool emulateTouch);
  // Without a window: events come only through Handle, measured against `drawableSize` (tests).
  SdlInputSource(InputSystem& input, bool emulateTouch, Vector2 drawableSize);
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;
  ~SdlInputSource();

  // True when the mouse acts as a finger.
  bool EmulatesTouch() const { return _emulateTouch; }
  // SDL's name of a key at a scancode turned into a control name: "space", "a", "leftShift".
  static std::string KeyName(int scancode);

  // One SDL event into the devices. A real finger on the screen switches the game to its touch
  // controls, a key or a mouse button back (unless the mouse itself acts as a finger).
  void Handle(const SDL_Event& e);

 private:
  Vector2 DrawableSize() const;
  void HandleKey(int scancode, bool down, bool repeat);
  Vector2 ToPixels(int x, int y) const;
  Vector2 WindowCentre() const;
  void ApplyCursorLock(bool locked);
  void ReleaseEverything();

  Window* _window = nullptr;
  Vector2 _drawableSize;
  InputSystem& _input;
  bool _emulateTouch;
  bool _emulatedFingerDown = false;
  bool _secondFingerDown = false;
  Vector2 _lastPointer;
  // Motion reported up to this SDL tick is the cursor jumping to the centre when it is locked,
  // not the player's hand.
  std::uint32_t _ignoreMotionUntil = 0;
  std::vector<std::string> _keysHeld;
  std::vector<_SDL_GameController*> _controllers;
  Event<const SDL_Event&>::Id _eventListener = 0;
  Event<bool>::Id _lockListener = 0;
};

}  // namespace Stonemere
