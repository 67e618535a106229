#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include "platform/render/Camera.h"
#include "platform/render/Window.h"

namespace Stonemere {

bool Renderer::Init(std::string& error) {
  if (IsHeadless()) return true;
  return _sky.Init(error);
}

void Renderer::DrawFrame() {
  if (IsHeadless()) return;
  _window->BeginFrame();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (Camera* camera = Camera::Main()) {
    const float aspect = float(_window->DrawableWidth()) / float(std::max(1, _window->DrawableHeight()));
    const Matrix4x4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    _sky.Draw(viewProjection.Inverse(), camera->SkyTop, camera->SkyHorizon);
  }
  for (auto& pass : _passes) pass();
  for (auto& pass : _interfacePasses) pass();
  _window->RenderInterface();
}

}  // namespace Stonemere
