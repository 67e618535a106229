#pragma once
#include <cstdint>

union SDL_Event;
struct SDL_Window;

namespace Stonemere {

class EventSystem;

// Feeds the window's mouse, finger, wheel and text events to the event system, in its
// coordinates (screen points, origin at the bottom left), and keeps the screen size current.
// The one place where the interface meets SDL.
class SdlPointerInput {
 public:
  SdlPointerInput(SDL_Window* window, EventSystem& events);
  void Handle(const SDL_Event& event);
  // Reads the window size into Screen; call once a frame before events are handled.
  void UpdateScreenSize();

 private:
  SDL_Window* _window;
  EventSystem& _events;
};

}  // namespace Stonemere
