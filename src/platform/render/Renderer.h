#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/SkyRenderer.h"

namespace Stonemere {

class Window;

// Draws one frame: the sky from the main camera, then the registered scene passes,
// then the interface. Without a window nothing is drawn (headless runs).
class Renderer {
 public:
  explicit Renderer(Window* window) : _window(window) {}
  bool Init(std::string& error);
  void DrawFrame();
  bool IsHeadless() const { return _window == nullptr; }

  // Scene passes run after the sky, in the order added, with the GL state of a fresh frame.
  using Pass = std::function<void()>;
  void AddPass(Pass pass) { _passes.push_back(std::move(pass)); }
  // Interface passes run last, inside the interface frame, so they may add ImGui draw lists.
  void AddInterfacePass(Pass pass) { _interfacePasses.push_back(std::move(pass)); }

 private:
  Window* _window;
  SkyRenderer _sky;
  std::vector<Pass> _passes;
  std::vector<Pass> _interfacePasses;
};

}  // namespace Stonemere
