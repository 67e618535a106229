#include "platform/render/ChunkShader.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/GlTextureArray.h"
#include "platform/render/SkyRenderer.h"

namespace Stonemere {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in uint aPosition;
layout(location = 1) in uint aSurface;
layout(location = 2) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec3 uOffset;
uniform vec3 uWorldCorner;
uniform float uTime;
uniform float uWaveAmplitude;
out vec3 vTexCoord;
out vec4 vTint;
out float vLight;
out vec3 vRelative;
// Top, bottom, north, south, east, west, crossed plants.
const float kFaceLight[7] = float[7](1.0, 0.5, 0.8, 0.8, 0.65, 0.65, 0.9);
const float kOcclusion[4] = float[4](0.42, 0.62, 0.82, 1.0);
void main() {
  vec3 p = vec3(float(aPosition & 511u), float((aPosition >> 9) & 511u), float((aPosition >> 18) & 511u)) / 16.0;
  uint occlusion = (aPosition >> 27) & 3u;
  uint face = aPosition >> 29;
  vec2 uv = vec2(float((aSurface >> 12) & 31u), 1.0 - float((aSurface >> 17) & 31u));
  if ((aSurface & 4194304u) != 0u) {
    vec3 w = p + uWorldCorner;
    p.y += uWaveAmplitude * (0.5 * sin(uTime * 1.7 + w.x * 0.9 + w.z * 0.6) - 0.5);
    uv += vec2(uTime * 0.04, uTime * 0.025);
  }
  vRelative = (uModel * vec4(p, 1.0)).xyz + uOffset;
  gl_Position = uViewProjection * vec4(vRelative, 1.0);
  vTexCoord = vec3(uv, float(aSurface & 4095u));
  vTint = aTint;
  vLight = kFaceLight[face] * kOcclusion[occlusion];
}
)";

const char* kFragment = R"(
uniform mediump sampler2DArray uAtlas;
uniform vec2 uFog;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec4 uFogColour;  // alpha 1: fog into this colour instead of the sky (under water)
uniform vec4 uTint;
uniform int uAlphaTest;
in vec3 vTexCoord;
in vec4 vTint;
in float vLight;
in vec3 vRelative;
out vec4 fragColor;
void main() {
  vec4 colour = texture(uAtlas, vTexCoord) * vTint * uTint;
  if (uAlphaTest == 1 && colour.a < 0.5) discard;
  colour.rgb *= vLight;
  float fog = clamp((dot(vRelative, vRelative) - uFog.x) / max(uFog.y, 1.0), 0.0, 1.0);
  vec3 sky = mix(SkyGradient(normalize(vRelative), uSkyTop, uSkyHorizon), uFogColour.rgb, uFogColour.a);
  fragColor = vec4(mix(colour.rgb, sky, fog), uAlphaTest == 1 ? 1.0 : colour.a);
}
)";

}  // namespace

ChunkShader::~ChunkShader() {
  if (_quadIndices) glDeleteBuffers(1, &_quadIndices);
}

bool ChunkShader::Init(std::string& error) {
  const std::string fragment =
      std::string("#version 330 core\nprecision mediump float;\n") + SkyRenderer::GradientFunction() + kFragment;
  if (!_program.Build(kVertex, fragment, error)) return false;
  _offsetUniform = _program.Uniform("uOffset");
  _modelUniform = _program.Uniform("uModel");
  _tintUniform = _program.Uniform("uTint");
  _worldUniform = _program.Uniform("uWorldCorner");
  std::vector<std::uint32_t> indices;
  indices.reserve(std::size_t(MaxQuadsPerChunk) * 6);
  for (std::uint32_t q = 0; q < std::uint32_t(MaxQuadsPerChunk); ++q)
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
  glGenBuffers(1, &_quadIndices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  return true;
}

void ChunkShader::Begin(const FrameView& view, MeshPass pass, const GlTextureArray& atlas, float waveAmplitude) {
  _program.Use();
  glUniformMatrix4fv(_program.Uniform("uViewProjection"), 1, GL_FALSE, view.RelativeViewProjection.m);
  glUniform1f(_program.Uniform("uTime"), view.Time);
  glUniform1f(_program.Uniform("uWaveAmplitude"), waveAmplitude);
  _waves = waveAmplitude != 0.0f;
  glUniform2f(_program.Uniform("uFog"), view.Fog.StartSquared, view.Fog.Range);
  glUniform3f(_program.Uniform("uSkyTop"), view.SkyTop.r, view.SkyTop.g, view.SkyTop.b);
  glUniform3f(_program.Uniform("uSkyHorizon"), view.SkyHorizon.r, view.SkyHorizon.g, view.SkyHorizon.b);
  glUniform1i(_program.Uniform("uAlphaTest"), pass == MeshPass::Cutout ? 1 : 0);
  glUniform4f(_program.Uniform("uFogColour"), view.FogColour.r, view.FogColour.g, view.FogColour.b, view.FogColour.a);
  SetModel(Matrix4x4::Identity(), Color::White());
  glUniform1i(_program.Uniform("uAtlas"), 0);
  atlas.Bind(0);
  // The world is left-handed and the view mirrors it into GL's eye space, so outward faces
  // (counter-clockwise in world coordinates) arrive clockwise.
  glFrontFace(GL_CW);
  if (pass == MeshPass::Opaque) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    // Plants are seen from both sides; water surfaces from below too.
    glDisable(GL_CULL_FACE);
  }
}

void ChunkShader::SetModel(const Matrix4x4& rotationAndScale, Color tint) {
  glUniformMatrix4fv(_modelUniform, 1, GL_FALSE, rotationAndScale.m);
  glUniform4f(_tintUniform, tint.r, tint.g, tint.b, tint.a);
}

void ChunkShader::SetChunk(Vector3 relativeCorner, Vector3 worldCorner) {
  glUniform3f(_offsetUniform, relativeCorner.x, relativeCorner.y, relativeCorner.z);
  // Only the wave reads the world position: without waves it need not change per chunk.
  if (_waves) glUniform3f(_worldUniform, worldCorner.x, worldCorner.y, worldCorner.z);
}

}  // namespace Stonemere
