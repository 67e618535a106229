/*
 * Draws chunk meshes and voxel models from packed quads: the vertex shader has no vertex
 * attributes, but turns gl_VertexID into a quad and a corner and fetches the quad from an integer
 * texture. Init has to succeed first, since it builds the program variants and the index buffer
 * whose numbering that shader decodes. Begin then picks a variant and sets the state of a pass;
 * SetModel and SetChunk write to the variant chosen by the last Begin, so they belong after it. GL
 * calls are handed to _gpu as closures holding copies of their values.
 */
#include "platform/render/ChunkShader.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/GlTextureArray.h"
#include "platform/render/SkyRenderer.h"

namespace Stonemere {

namespace {

// Chunks sit at a uniform offset from the camera; voxel models (MODEL) are also rotated and
// scaled; WAVES moves water surfaces up and down. Everything the software rasteriser does per
// vertex runs on the thread that draws, so the chunk variant keeps to a few operations.
const char* kVertex = R"(
uniform highp usampler2D uQuads;  // ChunkQuad, ChunkGpuMesh::QuadsPerRow to a row
uniform mat4 uViewProjection;
uniform vec3 uOffset;
uniform float uTime;
#ifdef MODEL
uniform mat4 uModel;
#endif
#ifdef WAVES
uniform vec3 uWorldCorner;
uniform float uWaveAmplitude;
#endif
out vec2 vTexCoord;
flat out float vLayer;
out vec4 vTint;  // rgb darkened by the face's shading
out vec3 vRelative;
void main() {
  // The element buffer numbers corner k of quad q as 4 q + k and draws (0, 1, 2), (0, 2, 3):
  // quads split along 1-3 start from corner 1.
  int quad = gl_VertexID >> 2;
  uvec3 q = texelFetch(uQuads, ivec2(quad & 255, quad >> 8), 0).xyz;
  uint aPosition = q.x, aSurface = q.y;
  vec4 aTint = vec4(uvec4(q.z, q.z >> 8, q.z >> 16, q.z >> 24) & 255u) / 255.0;
  uint corner = (uint(gl_VertexID) + ((aSurface >> 20) & 1u)) & 3u;
  float cu = corner == 1u || corner == 2u ? 1.0 : 0.0;
  float cv = corner >= 2u ? 1.0 : 0.0;
  uint face = (aPosition >> 23) & 7u;
  vec2 size = vec2(uvec2(aPosition >> 15, aPosition >> 19) & 15u) + 1.0;
  // The tangents U and V of faces 0..5 and of the two crossed planes (ChunkQuad::Tangents),
  // one bit per face: cheaper per vertex than an indexed table.
  vec3 u = vec3(uvec3(0x46u, 0x18u, 0xE1u) >> face & 1u) - vec3(float(face == 7u), 0.0, 0.0);
  vec3 v = vec3(uvec3(0x09u, 0xE4u, 0x12u) >> face & 1u);
  vec3 d = cu * size.x * u + cv * size.y * v;
  vec3 p = vec3(uvec3(aPosition, aPosition >> 5, aPosition >> 10) & 31u) + d;
  // A lowered water surface: the top and the upper corners of the sides.
  float lowered = float(aPosition >> 26);
  float wave = lowered > 0.0 && (face == 0u || d.y > 0.0) ? 1.0 : 0.0;
  p.y -= wave * lowered * 0.0625;
#ifdef WAVES
  vec3 w = p + uWorldCorner;
  p.y += wave * uWaveAmplitude * (0.5 * sin(uTime * 1.7 + w.x * 0.9 + w.z * 0.6) - 0.5);
#endif
#ifdef MODEL
  vRelative = (uModel * vec4(p, 1.0)).xyz + uOffset;
#else
  vRelative = p + uOffset;
#endif
  gl_Position = uViewProjection * vec4(vRelative, 1.0);
  // Tops and bottoms map u to x and v to z, sides keep v up; merged faces repeat the texture.
  vec2 tile = face <= 1u ? d.xz : face <= 3u ? d.xy : face <= 5u ? d.zy : vec2(cu, cv);
  vTexCoord = vec2(tile.x, 1.0 - tile.y) + wave * uTime * vec2(0.04, 0.025);
  vLayer = float(aSurface & 4095u);
  // By direction: top 1, bottom 0.5, north and south 0.8, east and west 0.65, crossed 0.9;
  // ambient occlusion 0..3 gives 0.38, 0.56, 0.74, 1: one block beside a corner darkens it by a
  // quarter, which shows on the grass at the foot of a placed block (a fifth was lost in the
  // texture's own grain).
  float light = face == 0u ? 1.0 : face == 1u ? 0.5 : face < 4u ? 0.8 : face < 6u ? 0.65 : 0.9;
  uint occlusion = (aSurface >> (12u + 2u * corner)) & 3u;
  light *= occlusion == 3u ? 1.0 : 0.38 + 0.18 * float(occlusion);
  vTint = vec4(aTint.rgb * light, aTint.a);
}
)";

// Fog works on squared distances, which saves a square root: with uFog = (10000, 4000), a fragment
// 110 away gets (12100 - 10000) / 4000 = 0.525. The max with 1 keeps a zero range from dividing by
// zero. The alpha test sees alpha after both tints, and what passes it is written fully opaque.
// SkyGradient is not defined here; Init puts its source in front.
const char* kFragment = R"(
uniform mediump sampler2DArray uAtlas;
uniform vec2 uFog;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec4 uFogColour;  // alpha 1: fog into this colour instead of the sky (under water)
uniform vec4 uTint;
uniform int uAlphaTest;
in vec2 vTexCoord;
flat in float vLayer;
in vec4 vTint;
in vec3 vRelative;
out vec4 fragColor;
void main() {
  vec4 colour = texture(uAtlas, vec3(vTexCoord, vLayer)) * vTint * uTint;
  if (uAlphaTest == 1 && colour.a < 0.5) discard;
  float fog = clamp((dot(vRelative, vRelative) - uFog.x) / max(uFog.y, 1.0), 0.0, 1.0);
  // Near fragments have no fog: the sky behind them need not be worked out.
  if (fog > 0.0) {
    vec3 sky = mix(SkyGradient(normalize(vRelative), uSkyTop, uSkyHorizon), uFogColour.rgb, uFogColour.a);
    colour.rgb = mix(colour.rgb, sky, fog);
  }
  fragColor = vec4(colour.rgb, uAlphaTest == 1 ? 1.0 : colour.a);
}
)";

}  // namespace

ChunkShader::~ChunkShader() {
  // The closure captures the index buffer's holder instead of this, so it does not touch the
  // shader object being destroyed.
  _gpu.Release([indices = _quadIndices] {
    if (indices->Id) glDeleteBuffers(1, &indices->Id);
  });
}

// Stops at the first variant that fails to build and returns false with no index buffer made.
bool ChunkShader::Init(std::string& error) {
  // GLSL wants #version first and a function declared before its use, so the gradient source goes
  // between the header and kFragment. All variants share this fragment source.
  const std::string fragment =
      std::string("#version 330 core\nprecision mediump float;\n") + SkyRenderer::GradientFunction() + kFragment;
  // Indexed by the same values Begin stores in _current, so the order here must match them. The
  // model variant also has WAVES; an amplitude of 0 keeps its water still.
  static constexpr const char* defines[VariantCount] = {"", "#define WAVES\n", "#define MODEL\n#define WAVES\n"};
  for (int v = 0; v < VariantCount; ++v)
    if (!_variants[std::size_t(v)].Build(std::string("#version 330 core\n") + defines[v] + kVertex, fragment, error, "chunk shader"))
      return false;
  // One index buffer can serve every chunk, as it holds only the numbering and no positions. A
  // mesh with more than MaxQuadsPerChunk quads would run past its end.
  _gpu.Keep([indices = _quadIndices] {
    std::vector<std::uint32_t> quads;
    quads.reserve(std::size_t(MaxQuadsPerChunk) * 6);
    // Quad 1 gives 4, 5, 6, 4, 6, 7. The shader's shift by 2 recovers quad 1, and the low two bits
    // give corners 0, 1, 2, 0, 2, 3, or 1, 2, 3, 1, 3, 0 when the quad's split bit is set.
    for (std::uint32_t q = 0; q < std::uint32_t(MaxQuadsPerChunk); ++q)
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) quads.push_back(q * 4 + i);
    glGenBuffers(1, &indices->Id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->Id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(std::uint32_t)), quads.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  });
  return true;
}

// Models take precedence over waves when choosing the variant. Uniform values belong to a program,
// so the full set is written each time for whichever variant is picked.
void ChunkShader::Begin(const FrameView& view, MeshPass pass, const GlTextureArray& atlas, float waveAmplitude, bool models) {
  _waves = waveAmplitude != 0.0f;
  _current = models ? ModelVariant : _waves ? WavingChunks : Chunks;
  _gpu.Run([program = _variants[std::size_t(_current)].Linked(), view, pass, waveAmplitude] {
    // Must come before the uniforms: glUniform calls write to the program in use.
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, view.RelativeViewProjection.m);
    glUniform1f(program->Uniform("uTime"), view.Time);
    glUniform1f(program->Uniform("uWaveAmplitude"), waveAmplitude);
    glUniform2f(program->Uniform("uFog"), view.Fog.StartSquared, view.Fog.Range);
    glUniform3f(program->Uniform("uSkyTop"), view.SkyTop.r, view.SkyTop.g, view.SkyTop.b);
    glUniform3f(program->Uniform("uSkyHorizon"), view.SkyHorizon.r, view.SkyHorizon.g, view.SkyHorizon.b);
    glUniform1i(program->Uniform("uAlphaTest"), pass == MeshPass::Cutout ? 1 : 0);
    glUniform4f(program->Uniform("uFogColour"), view.FogColour.r, view.FogColour.g, view.FogColour.b, view.FogColour.a);
    // Texture units: the atlas on 0, matching the Bind below, and the quad texture on 1, where
    // drawing code has to bind it.
    glUniform1i(program->Uniform("uAtlas"), 0);
    glUniform1i(program->Uniform("uQuads"), 1);
    // The world is left-handed and the view mirrors it into GL's eye space, so outward faces
    // (counter-clockwise in world coordinates) arrive clockwise.
    glFrontFace(GL_CW);
    // Both branches set the culling state, because it would otherwise carry over from the previous
    // pass.
    if (pass == MeshPass::Opaque) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    } else {
      // Plants are seen from both sides; water surfaces from below too.
      glDisable(GL_CULL_FACE);
    }
  });
  // Uniforms outlast a pass, so a tint or rotation from an earlier SetModel would otherwise still
  // apply.
  SetModel(Matrix4x4::Identity(), Color::White());
  atlas.Bind(0);
}

// Holds for everything drawn until the next SetModel or Begin. Position does not belong in the
// matrix: the shader adds uOffset after it.
void ChunkShader::SetModel(const Matrix4x4& rotationAndScale, Color tint) {
  _gpu.Run([program = _variants[std::size_t(_current)].Linked(), rotationAndScale, tint] {
    // Only the model variant has the matrix; GL ignores location -1 elsewhere.
    glUniformMatrix4fv(program->Uniform("uModel"), 1, GL_FALSE, rotationAndScale.m);
    glUniform4f(program->Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
  });
}

// The offset is relative to the camera, which keeps coordinates small and floats precise far from
// the world's origin. The world corner sets the wave's phase so that it continues across chunk
// borders: x = 16 in a chunk at 0 and x = 0 in one at 16 both give 16.
void ChunkShader::SetChunk(Vector3 relativeCorner, Vector3 worldCorner) {
  // Only the wave reads the world position: without waves it need not change per chunk.
  _gpu.Run([program = _variants[std::size_t(_current)].Linked(), relativeCorner, worldCorner, waves = _waves] {
    glUniform3f(program->Uniform("uOffset"), relativeCorner.x, relativeCorner.y, relativeCorner.z);
    // When skipped, the model variant may hold an old corner, which does no harm as its amplitude
    // is then 0.
    if (waves) glUniform3f(program->Uniform("uWorldCorner"), worldCorner.x, worldCorner.y, worldCorner.z);
  });
}

}  // namespace Stonemere
