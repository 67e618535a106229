#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameView.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/Window.h"

namespace Stonemere {

class Component;
class Engine;
class RenderThread;

// Draws one frame: the sky from the main camera, the scene passes (opaque, cutout,
// transparent back to front, overlays) of every registered drawer, then the interface,
// always last. Without a window nothing is drawn (headless runs) and drawers keep their
// data on the CPU side only.
class Renderer {
 public:
  // Draws what `engine`'s scenes hold (from their main camera).
  Renderer(Window* window, Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // With a window: builds the sky and the icon texture, then (UseRenderThread) hands the GL
  // context to the render thread, which draws from then on.
  bool Init(std::string& error);
  // Records the frame: icons waiting, the scene passes and the interface.
  void DrawFrame();
  // After DrawFrame: saves the frame's picture as a PNG before it is shown; `done` gets the
  // outcome, on the render thread when one runs.
  void SaveScreenshot(const std::filesystem::path& file, Window::ScreenshotDone done);
  // Shows the frame, and hands it to the render thread (never waiting for it).
  void Present();
  // Set before Init: draw on a thread of its own, so the main thread only records frames.
  bool UseRenderThread = true;
  // Lets the render thread draw everything handed to it, ends it and takes the GL context
  // back: the main thread draws from then on.
  void Finish();
  // The render thread, or null when the main thread draws.
  const RenderThread* Thread() const { return _thread.get(); }
  bool IsHeadless() const { return _window == nullptr; }
  Window* GetWindow() const { return _window; }
  // The queue GPU objects and drawers record their GL commands in: the window's, or without a
  // window one with no context, whose commands run at once and find no GL names to touch.
  GpuCommands& Gpu() { return _gpu; }

  void AddDrawer(SceneDrawer* drawer);
  void RemoveDrawer(SceneDrawer* drawer);

  // Scene passes run after the sky and the drawers, in the order added.
  using Pass = std::function<void()>;
  void AddPass(Pass pass) { _passes.push_back(std::move(pass)); }
  // Interface passes run last, inside the interface frame, so they may add ImGui draw lists.
  void AddInterfacePass(Pass pass) { _interfacePasses.push_back(std::move(pass)); }

  FogSettings Fog;
  // Applied to each new main camera (field of view) and the chunk renderers.
  RenderSettings Settings;
  // Interface pictures of blocks and buildings, drawn before the frame that follows a request.
  IconAtlas& Icons() { return _icons; }
  // Milliseconds the last DrawFrame took on the main thread: wall clock and processor time.
  // With a render thread that is recording the frame; without, submitting it to the driver,
  // which includes any wait for the rasteriser.
  double LastSubmitMs() const { return _lastSubmitMs; }
  double LastSubmitCpuMs() const { return _lastSubmitCpuMs; }
  // While the camera is under water the scene fogs into the water instead of the sky; the
  // underwater overlay sets this every frame it is shown.
  struct WaterFog {
    bool Active = false;
    Color Colour{0.1f, 0.25f, 0.45f, 1.0f};
    FogSettings Fog{0.0f, 28.0f * 28.0f};
  } Underwater;
  // The view of the last frame drawn (or being drawn).
  const FrameView& LastView() const { return _view; }

 private:
  bool MakeView(FrameView& view);

  Window* _window;
  Engine& _engine;
  GpuCommands _unwindowed;
  GpuCommands& _gpu;
  std::unique_ptr<RenderThread> _thread;
  SkyRenderer _sky;
  IconAtlas _icons;
  std::vector<SceneDrawer*> _drawers;
  std::vector<Pass> _passes;
  std::vector<Pass> _interfacePasses;
  FrameView _view;
  const void* _configuredCamera = nullptr;
  double _lastSubmitMs = 0.0;
  double _lastSubmitCpuMs = 0.0;
};

// The renderer of the engine the component runs in; null without one (tests, headless tools,
// components made on their own).
Renderer* RendererOf(const Component& component);

}  // namespace Stonemere
