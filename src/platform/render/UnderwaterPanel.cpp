/*
 * Tints the part of the screen that lies under water and tells the renderer to fog the scene in
 * the water's colour. Enabling registers the panel as a drawer; each Draw call then passes the
 * current material to the renderer, and the overlay pass also records the full-screen triangle. GL
 * objects are made on the first overlay draw, not on enabling. Disabling must undo both the
 * registration and the fog.
 */
#include "platform/render/UnderwaterPanel.h"

#include <epoxy/gl.h>

#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"

namespace Stonemere {

namespace {

const char* kVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uTint;
uniform vec4 uWaterColour;
uniform float uWaterLevel;
uniform float uCausticsLevel;
uniform float uWaveAmplitude;
uniform float uTime;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec3 p = nearPoint.xyz / nearPoint.w;
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - p);
  float surface = uWaterLevel + uWaveAmplitude * (0.5 * sin(uTime * 1.7 + p.x * 0.9 + p.z * 0.6) - 0.5);
  if (p.y > surface) discard;
  // Light rippling down from the surface, fading with depth and looking away from it.
  vec2 q = (p.xz + dir.xz * 6.0) * 0.7;
  float ripple = sin(q.x * 2.1 + uTime * 1.3) * sin(q.y * 1.7 - uTime * 1.1) + sin((q.x + q.y) * 1.3 + uTime * 0.7);
  float depth = max(uCausticsLevel - p.y, 0.0);
  float caustics = clamp(ripple - 0.8, 0.0, 1.0) * clamp(1.0 - depth / 24.0, 0.0, 1.0) * clamp(dir.y + 0.6, 0.0, 1.0);
  vec3 colour = mix(uTint.rgb, uWaterColour.rgb, 0.25) + vec3(caustics * 0.35);
  fragColor = vec4(colour, clamp(uTint.a * 0.75 + caustics * 0.2, 0.0, 0.9));
}
)";

}  // namespace

// The renderer keeps a plain pointer to this drawer, so it must be removed before the panel goes
// away.
UnderwaterPanel::~UnderwaterPanel() {
  if (Renderer* renderer = RendererOf(*this)) {
    renderer->RemoveDrawer(this);
    renderer->Gpu().Release([vertexArray = _vertexArray] {
      if (vertexArray->Id) glDeleteVertexArrays(1, &vertexArray->Id);
    });
  }
}

void UnderwaterPanel::OnEnable() {
  if (Renderer* renderer = RendererOf(*this)) renderer->AddDrawer(this);
}

void UnderwaterPanel::OnDisable() {
  if (Renderer* renderer = RendererOf(*this)) {
    renderer->RemoveDrawer(this);
    // Draw no longer runs once the panel is removed, so nothing else here would end the water fog.
    renderer->Underwater.Active = false;
  }
}

void UnderwaterPanel::Draw(const FrameView& view, ScenePass pass) {
  Renderer* renderer = RendererOf(*this);
  if (!renderer) return;
  // The scene of the next frame fogs into the water while the camera is below its surface.
  renderer->Underwater.Active = view.CameraPosition.y < UnderWaterMat.WaterLevel;
  renderer->Underwater.Colour = UnderWaterMat.UnderwaterFogColor;
  // The fog range is given as squared distances: 28 becomes 784.
  renderer->Underwater.Fog = {0.0f, UnderWaterMat.FogDistance * UnderWaterMat.FogDistance};
  if (pass != ScenePass::Overlay || renderer->IsHeadless()) return;
  GpuCommands& gpu = renderer->Gpu();
  // Marked as tried before building, so a shader that fails is logged once and not again every
  // frame.
  if (!_tried) {
    _tried = true;
    std::string error;
    _program = std::make_unique<GlProgram>(gpu);
    if (!_program->Build(kVertex, kFragment, error, "underwater overlay")) {
      Log::Error("Cannot build the underwater overlay: " + error);
    } else {
      gpu.Keep([vertexArray = _vertexArray] { glGenVertexArrays(1, &vertexArray->Id); });
      _built = true;
    }
  }
  if (!_built) return;
  // Captures copies of the material and matrix, because the commands may run on the render thread
  // while the main thread already changes them for the next frame.
  gpu.Run([program = _program->Linked(), vertexArray = _vertexArray, inverse = view.ViewProjection.Inverse(),
           m = UnderWaterMat, time = view.Time] {
    // The triangle sits at mid depth, so with the test on, nearer scene pixels would stay
    // untinted.
    glDisable(GL_DEPTH_TEST);
    program->Use();
    glUniformMatrix4fv(program->Uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.m);
    glUniform4f(program->Uniform("uTint"), m.Tint.r, m.Tint.g, m.Tint.b, m.Tint.a);
    glUniform4f(program->Uniform("uWaterColour"), m.WaterColor.r, m.WaterColor.g, m.WaterColor.b, m.WaterColor.a);
    glUniform1f(program->Uniform("uWaterLevel"), m.WaterLevel);
    glUniform1f(program->Uniform("uCausticsLevel"), m.CausticsLevel);
    glUniform1f(program->Uniform("uWaveAmplitude"), m.WaveAmplitude);
    glUniform1f(program->Uniform("uTime"), time);
    glBindVertexArray(vertexArray->Id);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
  });
}

}  // namespace Stonemere
