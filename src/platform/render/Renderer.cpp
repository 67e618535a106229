/*
 * Draws a frame by walking the registered drawers through the scene passes, then the extra passes
 * and the interface. GL work goes through the _gpu queue, which a render thread may run later.
 * Init sets up the sky and icons while the context is still here and only then hands it to that
 * thread; Finish brings it back. DrawFrame has to be followed by Present, which closes the frame
 * DrawFrame began.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ThreadClock.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderThread.h"
#include "platform/render/Window.h"

namespace Stonemere {

Renderer::Renderer(Window* window, Engine& engine)
    : _window(window), _engine(engine), _gpu(window ? window->Commands() : _unwindowed), _sky(_gpu), _icons(_gpu) {}

Renderer::~Renderer() {
  // The context must be back on this thread before the members, such as the icon atlas, delete
  // their GL objects.
  Finish();
}

void Renderer::Finish() {
  if (!_thread) return;
  // Stop waits for the thread to end, and its last act is to release the context, so it is free to
  // be taken here.
  _thread->Stop();
  _thread.reset();
  _window->TakeContext();  // from now on this thread draws, and deletes what is left
}

Renderer* RendererOf(const Component& component) {
  Engine* engine = component.GetEngine();
  return engine ? engine->GetRenderer() : nullptr;
}

bool Renderer::Init(std::string& error) {
  if (IsHeadless()) return true;
  if (!_sky.Init(error)) return false;
  _icons.Init();
  if (UseRenderThread) {
    Window* window = _window;
    // A GL context can be current on one thread only, so it is let go before the new thread takes
    // it.
    window->ReleaseContext();
    _thread = std::make_unique<RenderThread>(
        _gpu, [window] { window->TakeContext(); }, [window] { window->ReleaseContext(); });
    _thread->Start();
  }
  return true;
}

void Renderer::AddDrawer(SceneDrawer* drawer) {
  // A drawer added twice is still drawn once; within a pass, drawers run in the order they were
  // added.
  if (std::find(_drawers.begin(), _drawers.end(), drawer) == _drawers.end()) _drawers.push_back(drawer);
}

void Renderer::RemoveDrawer(SceneDrawer* drawer) { std::erase(_drawers, drawer); }

bool Renderer::MakeView(FrameView& view) {
  Camera* camera = Camera::Main(_engine);
  if (!camera) return false;
  // A new main camera, after a scene change for instance, has not received the player's settings
  // yet. The window is left out because its settings do not depend on the camera.
  if (camera != _configuredCamera) {
    _configuredCamera = camera;
    Settings.Apply(&_engine, nullptr);
  }
  view.Width = std::max(1, _window ? _window->DrawableWidth() : 1);
  // At least one pixel, so a window of height 0 does not divide by zero in the aspect ratio.
  view.Height = std::max(1, _window ? _window->DrawableHeight() : 1);
  const float aspect = float(view.Width) / float(view.Height);
  const Transform& transform = camera->GetTransform();
  const Matrix4x4 projection = camera->ProjectionMatrix(aspect);
  view.ViewProjection = projection * camera->ViewMatrix();
  // Leaves out the camera's position, which keeps float precision for things drawn relative to the
  // camera far from the origin.
  view.RelativeViewProjection = projection * Matrix4x4::View(Vector3::Zero(), transform.Rotation());
  view.CameraPosition = transform.Position();
  view.CameraForward = transform.Forward();
  view.NearClip = camera->NearClipPlane;
  view.SkyTop = camera->SkyTop;
  view.SkyHorizon = camera->SkyHorizon;
  view.Fog = Underwater.Active ? Underwater.Fog : Fog;
  // Zero alpha marks the view as above water; DrawFrame picks the sky's colours by it.
  view.FogColour = Underwater.Active ? Underwater.Colour.WithAlpha(1.0f) : Color{0, 0, 0, 0};
  view.Time = float(Time::UnscaledTimeSinceStart());
  return true;
}

void Renderer::DrawFrame() {
  if (IsHeadless()) return;
  const auto start = std::chrono::steady_clock::now();
  const double startCpu = ThreadClock::CpuMs();
  // The icons come before BeginFrame, outside the frame: a waiting frame can be replaced by a
  // newer one, but an icon is queued only once.
  _icons.DrawPending(_engine.GetChunkRenderer());
  _gpu.BeginFrame();
  _window->BeginFrame();
  _gpu.Run([] {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  });
  if (MakeView(_view)) {
    _gpu.Run([] {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    });
    for (ScenePass pass : {ScenePass::Opaque, ScenePass::Cutout, ScenePass::Transparent, ScenePass::Overlay}) {
      // The sky goes behind what is solid, before what is seen through: painted last of the
      // solid passes, it is only shaded where the world left the screen empty.
      if (pass == ScenePass::Transparent) {
        if (_view.FogColour.a > 0.0f)  // under water the distance is water, not sky
          _sky.Draw(_view.ViewProjection.Inverse(), _view.FogColour, _view.FogColour);
        else
          _sky.Draw(_view.ViewProjection.Inverse(), _view.SkyTop, _view.SkyHorizon);
      }
      const bool blended = pass == ScenePass::Transparent || pass == ScenePass::Overlay;
      if (blended)
        _gpu.Run([] {
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
        });
      for (SceneDrawer* drawer : _drawers) drawer->Draw(_view, pass);
      // Reset after every pass, because a depth mask left off would also stop the next frame's
      // depth clear.
      _gpu.Run([] {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      });
    }
    _gpu.Run([] {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
    });
  }
  // These run without a main camera too, so the interface still appears when there is no scene to
  // show.
  for (auto& pass : _passes) pass();
  for (auto& pass : _interfacePasses) pass();
  _window->RenderInterface();
  // With a render thread this measures the recording of the frame, not its drawing.
  _lastSubmitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  _lastSubmitCpuMs = ThreadClock::CpuMs() - startCpu;
}

void Renderer::SaveScreenshot(const std::filesystem::path& file, Window::ScreenshotDone done) {
  if (!IsHeadless()) _window->SaveScreenshot(file, std::move(done));
}

void Renderer::Present() {
  if (IsHeadless()) return;
  // Comes before EndFrame, so that what the window queues here still belongs to this frame.
  _window->Present();
  _gpu.EndFrame();
}

}  // namespace Stonemere
