/*
 * Turns SDL events into calls on the event system, converting positions from SDL's top-left origin
 * to the bottom-left one. The constructor hooks up text input and reads the window size, so Screen
 * matches the window before the first event is handled. Both the y flip and the finger scaling
 * depend on Screen, so a stale size would shift the points.
 */
#include "platform/ui/SdlPointerInput.h"

#include <SDL.h>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace Stonemere {

SdlPointerInput::SdlPointerInput(SDL_Window* window, EventSystem& events) : _window(window), _events(events) {
  // The lambda captures nothing, so it stays valid even if the event system outlives this object.
  _events.OnTextInputWanted = [](bool wanted) {
    if (wanted)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  };
  // Typing goes to a field only once one is selected.
  SDL_StopTextInput();
  UpdateScreenSize();
}

void SdlPointerInput::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  Screen::SetSize(float(w), float(h));
}

// While the look holds the cursor, SDL's hidden pointer drifts anywhere; what the player aims
// at, and clicks on, is the window centre under the crosshair.
static Vector2 MousePoint(int x, int y) {
  if (SDL_GetRelativeMouseMode()) return {Screen::Width() * 0.5f, Screen::Height() * 0.5f};
  // In a window 720 high, an SDL y of 100 becomes 620.
  return {float(x), Screen::Height() - float(y)};
}

void SdlPointerInput::Handle(const SDL_Event& e) {
  const float height = Screen::Height();
  switch (e.type) {
    case SDL_WINDOWEVENT:
      // Updating at once gives later events of the same frame the new height for their flip.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
      break;
    case SDL_MOUSEMOTION:
      _events.InjectPointerMove(EventSystem::MousePointerId, MousePoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT)
        _events.InjectPointerDown(EventSystem::MousePointerId, MousePoint(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        _events.InjectPointerUp(EventSystem::MousePointerId, MousePoint(e.button.x, e.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      // The position comes from the mouse state, since only the step count is taken from the wheel
      // event.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // SDL reverses the sign under flipped scrolling; negating it back keeps positive steps
      // meaning away from the user.
      const float steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(e.wheel.y) : float(e.wheel.y);
      _events.InjectScroll(MousePoint(x, y), steps);
      break;
    }
    // One conversion serves all three finger events; y = 0.25 in a height of 720 gives 540. SDL
    // keeps the finger id the same from down to up, which ties a touch's events together.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as fractions of the window.
      const Vector2 p{e.tfinger.x * Screen::Width(), height - e.tfinger.y * height};
      const std::int64_t id = std::int64_t(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) _events.InjectPointerDown(id, p);
      if (e.type == SDL_FINGERMOTION) _events.InjectPointerMove(id, p);
      if (e.type == SDL_FINGERUP) _events.InjectPointerUp(id, p);
      break;
    }
    case SDL_TEXTINPUT: _events.InjectText(e.text.text); break;
    // SDL repeats key-down events while a key is held, and repeats are not filtered here, so
    // holding Backspace injects it again and again.
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE: _events.InjectKey(UIKey::Backspace); break;
        case SDLK_DELETE: _events.InjectKey(UIKey::Delete); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: _events.InjectKey(UIKey::Enter); break;
        case SDLK_LEFT: _events.InjectKey(UIKey::Left); break;
        case SDLK_RIGHT: _events.InjectKey(UIKey::Right); break;
        case SDLK_HOME: _events.InjectKey(UIKey::Home); break;
        case SDLK_END: _events.InjectKey(UIKey::End); break;
        case SDLK_ESCAPE: _events.InjectKey(UIKey::Escape); break;
        default: break;
      }
      break;
    default: break;
  }
}

}  // namespace Stonemere
