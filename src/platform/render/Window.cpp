/*
 * Opens an SDL window with an OpenGL context and ImGui, passes events on and queues each frame's
 * GL work. A frame runs BeginFrame, then the interface code, then RenderInterface and Present. GL
 * work after start-up goes through _commands and may run later on another thread, so the queued
 * functions carry copies of sizes and handles instead of reading the window's fields.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <vector>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "platform/engine/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/InterfaceFont.h"
#include "platform/render/InterfaceLists.h"

namespace Stonemere {

bool Window::StartVideo(std::string& error) {
  // SDL counts the starts of a subsystem and the destructor quits once, so a start made ahead of
  // Open must not be repeated by it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  return true;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (!StartVideo(error)) return nullptr;
  // SDL reads these attributes when the window and context are made, so they have to be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Stops SDL from making mouse events out of touches and touches out of the mouse, which would
  // report one press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The constructor is private, so make_unique cannot reach it. Owning the window from here on
  // lets each early return clean up whatever exists so far.
  std::unique_ptr<Window> window(new Window());
  window->_fullscreen = settings.Fullscreen;
  window->_window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.Width, settings.Height, flags);
  if (!window->_window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  window->_glContext = SDL_GL_CreateContext(window->_window);
  if (!window->_glContext) {
    error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->_window, window->_glContext);
  // A refused swap interval is logged only when vsync was wanted, and never stops the window from
  // opening.
  if (SDL_GL_SetSwapInterval(settings.VSync ? 1 : 0) != 0 && settings.VSync)
    Log::Warning(std::string("vsync is not available: ") + SDL_GetError());
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files to the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // Fonts are loaded before the first ImGui_ImplOpenGL3_NewFrame below, which makes the font
  // texture from them.
  InterfaceFont::Load(io);
  ImGui_ImplSDL2_InitForOpenGL(window->_window, window->_glContext);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Its program and font texture, made now while this thread holds the context.
  ImGui_ImplOpenGL3_NewFrame();
  window->UpdateDrawableSize();
  return window;
}

Window::~Window() {
  // Open can fail before ImGui exists, hence the check. ImGui's backend deletes GL objects, so it
  // must shut down before the context goes, and the context before its window.
  if (ImGui::GetCurrentContext()) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (_glContext) SDL_GL_DeleteContext(_glContext);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) _closeRequested = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
    // The size is refreshed before OnEvent is raised, so listeners already read the new one.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateDrawableSize();
    OnEvent.Invoke(e);
  }
}

void Window::SetVSync(bool on) {
  // The swap interval belongs to the context current on the calling thread, so the call is queued
  // to run where the context is.
  _commands.Keep([on] {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) Log::Warning(std::string("vsync is not available: ") + SDL_GetError());
  });
}

void Window::ToggleFullscreen() {
  _fullscreen = !_fullscreen;
  SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateDrawableSize();
}

// Measures in pixels, which can be more than the window's own size on a high-density display.
void Window::UpdateDrawableSize() { SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight); }

void Window::BeginFrame() {
  UpdateDrawableSize();
  _commands.Run([w = _drawableWidth, h = _drawableHeight] { glViewport(0, 0, w, h); });
  ImGui_ImplOpenGL3_NewFrame();  // its GL objects were made at start-up, so this draws nothing
  // The SDL backend hands ImGui the display size, time and mouse state, so it must run before
  // ImGui::NewFrame.
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::RenderInterface() {
  ImGui::Render();
  // ImGui reuses its draw data from the next NewFrame on, so a queued function could not rely on
  // the original lists.
  _commands.Run([lists = InterfaceLists(*ImGui::GetDrawData())]() mutable { lists.Draw(); });
}

void Window::Present() {
  _commands.Show([window = _window] { SDL_GL_SwapWindow(window); });
}

// Must run on the thread that holds the context; another thread can call TakeContext only after
// this.
void Window::ReleaseContext() { SDL_GL_MakeCurrent(_window, nullptr); }

void Window::TakeContext() { SDL_GL_MakeCurrent(_window, _glContext); }

void Window::SaveScreenshot(const std::filesystem::path& file, ScreenshotDone done) {
  _commands.Capture([file, done = std::move(done), w = _drawableWidth, h = _drawableHeight] {
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 3);
    // By default GL pads rows to 4 bytes. An RGB row 5 pixels wide is 15 bytes and would take 16,
    // shifting the picture and overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(&pixels[std::size_t(h - 1 - y) * std::size_t(w) * 3], std::size_t(w) * 3, &flipped[std::size_t(y) * std::size_t(w) * 3]);
    std::string error;
    const bool saved = ImageFile::WritePng(file, w, h, 3, flipped.data(), error);
    if (done) done(saved, error);
  });
}

}  // namespace Stonemere
