#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCommands.h"

namespace Stonemere {

// Fills the frame with the sky: a gradient from the horizon colour to the zenith colour,
// following where the camera looks.
class SkyRenderer {
 public:
  // GLSL of `vec3 SkyGradient(vec3 direction, vec3 top, vec3 horizon)`: scene shaders fade
  // their fog into exactly the sky behind them.
  static const char* GradientFunction();

  explicit SkyRenderer(GpuCommands& gpu) : _gpu(gpu), _program(gpu) {}
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  bool Init(std::string& error);
  ~SkyRenderer();
  void Draw(const Matrix4x4& inverseViewProjection, Color top, Color horizon);

 private:
  GpuCommands& _gpu;
  GlProgram _program;
  SharedGpuName _vertexArray = std::make_shared<GpuName>();
};

}  // namespace Stonemere
