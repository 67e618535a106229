#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/render/GpuCommands.h"

union SDL_Event;
struct SDL_Window;

namespace Stonemere {

struct WindowSettings {
  int Width = 1280;
  int Height = 720;
  bool Fullscreen = false;
  bool VSync = true;
  std::string Title = "Stonemere";
};

// The game window: SDL2 with an OpenGL 3.3 core context (shaders kept to the GLES 3.0 subset)
// and Dear ImGui set up for drawing the interface.
class Window {
 public:
  // Starts SDL's video and event systems ahead of Open. Starting them may fork a helper process
  // (a session bus for the desktop's services), which is only safe before the program starts
  // threads of its own: a thread holding the allocator's lock as the fork happens leaves the
  // child stuck (seen under AddressSanitizer), and the start waiting on it for ever.
  static bool StartVideo(std::string& error);
  // Returns null and fills `error` when no window or GL context can be made. Starts the video
  // system itself unless StartVideo has.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Reads pending SDL events and raises OnEvent for each.
  void PumpEvents();
  bool CloseRequested() const { return _closeRequested; }
  void ToggleFullscreen();
  // Waits for the display's refresh when on. A driver that refuses is logged.
  void SetVSync(bool on);
  bool IsFullscreen() const { return _fullscreen; }

  // Starts an interface frame (ImGui) and sets the viewport to the drawable size.
  void BeginFrame();
  // Draws the interface lists of this frame over the picture: they are copied, so the
  // drawing may happen later on the render thread.
  void RenderInterface();
  void Present();
  // The GL context is current on one thread at a time: the render thread takes it from the
  // main thread as it starts and gives it back as it stops.
  void ReleaseContext();
  void TakeContext();

  int DrawableWidth() const { return _drawableWidth; }
  int DrawableHeight() const { return _drawableHeight; }
  // Saves what has been drawn in the back buffer so far as a PNG, atomically, and then calls
  // `done` with the outcome (on the render thread, when one runs).
  using ScreenshotDone = std::function<void(bool saved, const std::string& error)>;
  void SaveScreenshot(const std::filesystem::path& file, ScreenshotDone done);
  SDL_Window* Native() const { return _window; }
  // The queue every GL command of this window's context goes through.
  GpuCommands& Commands() { return _commands; }

  Event<const SDL_Event&> OnEvent;

 private:
  Window() = default;
  void UpdateDrawableSize();

  GpuCommands _commands;
  SDL_Window* _window = nullptr;
  void* _glContext = nullptr;
  bool _closeRequested = false;
  bool _fullscreen = false;
  int _drawableWidth = 0;
  int _drawableHeight = 0;
};

}  // namespace Stonemere
