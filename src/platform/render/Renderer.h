#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/FrameView.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyRenderer.h"

namespace Stonemere {

class Window;

// Draws one frame: the sky from the main camera, the scene passes (opaque, cutout,
// transparent back to front, overlays) of every registered drawer, then the interface,
// always last. Without a window nothing is drawn (headless runs) and drawers keep their
// data on the CPU side only.
class Renderer {
 public:
  explicit Renderer(Window* window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer of the running game; null in tests that make none.
  static Renderer* Current();
  // True when no GPU calls may be made: no renderer at all, or one without a window.
  static bool Headless() { return !Current() || Current()->IsHeadless(); }

  bool Init(std::string& error);
  void DrawFrame();
  bool IsHeadless() const { return _window == nullptr; }
  Window* GetWindow() const { return _window; }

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
  // Milliseconds the last DrawFrame took to submit the picture: wall clock, which includes any
  // wait for the rasteriser, and the main thread's own processor time.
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

}  // namespace Stonemere
