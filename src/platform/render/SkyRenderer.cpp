/*
 * Paints the sky with one screen-covering triangle whose fragment shader turns each pixel back
 * into a view direction. Init builds the program and queues creation of the vertex array, so it
 * must succeed before Draw. Draw and the destructor record commands that share ownership of the GL
 * name, so these stay valid after the object is gone.
 */
#include "platform/render/SkyRenderer.h"

#include <epoxy/gl.h>

namespace Stonemere {

namespace {
const char* kVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
// Has no #version line, so other shaders can embed it. Upwards the zenith colour is reached at
// dir.y = 0.625 (0.625 * 1.6 = 1), downwards the darkened horizon at -0.25; both branches give
// plain horizon at 0, so no seam shows.
const char* kGradient = R"(
vec3 SkyGradient(vec3 dir, vec3 top, vec3 horizon) {
  float t = clamp(dir.y * 1.6, 0.0, 1.0);
  vec3 below = horizon * 0.85;
  return dir.y >= 0.0 ? mix(horizon, top, sqrt(t)) : mix(horizon, below, clamp(-dir.y * 4.0, 0.0, 1.0));
}
)";
const char* kFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uTop;
uniform vec4 uHorizon;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  fragColor = vec4(SkyGradient(dir, uTop.rgb, uHorizon.rgb), 1.0);
}
)";
}  // namespace

const char* SkyRenderer::GradientFunction() { return kGradient; }

bool SkyRenderer::Init(std::string& error) {
  const std::string fragment = std::string("#version 330 core\nprecision mediump float;\n") + kGradient + kFragment;
  if (!_program.Build(kVertex, fragment, error, "sky shader")) return false;
  _gpu.Keep([vertexArray = _vertexArray] { glGenVertexArrays(1, &vertexArray->Id); });
  return true;
}

SkyRenderer::~SkyRenderer() {
  _gpu.Release([vertexArray = _vertexArray] {
    if (vertexArray->Id) glDeleteVertexArrays(1, &vertexArray->Id);
  });
}

void SkyRenderer::Draw(const Matrix4x4& inverseViewProjection, Color top, Color horizon) {
  _gpu.Run([program = _program.Linked(), vertexArray = _vertexArray, inverseViewProjection, top, horizon] {
    // At the far plane: with the depth test on it fills only what the scene left empty.
    glDisable(GL_CULL_FACE);
    // The sky must leave no depth behind; writes are switched on again below for whatever draws
    // next.
    glDepthMask(GL_FALSE);
    program->Use();
    glUniformMatrix4fv(program->Uniform("uInverseViewProjection"), 1, GL_FALSE, inverseViewProjection.m);
    glUniform4f(program->Uniform("uTop"), top.r, top.g, top.b, top.a);
    glUniform4f(program->Uniform("uHorizon"), horizon.r, horizon.g, horizon.b, horizon.a);
    glBindVertexArray(vertexArray->Id);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  });
}

}  // namespace Stonemere
