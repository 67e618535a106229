/*
 * Simulates short-lived particles on the CPU and draws them as camera-facing squares in the
 * transparent pass. Burst adds particles, Update ages and moves them through Advance, and Draw
 * rebuilds the whole vertex list from those still alive. GL objects are made on the first draw
 * that has particles; their names sit in shared holders, so queued GL work can outlive the
 * component.
 */
#include "platform/render/WorldParticles.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

namespace Stonemere {

namespace {

// Positions arrive already relative to the camera, so the matrix must be the camera-relative one
// and no model matrix is needed.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
in vec4 vColour;
out vec4 fragColor;
void main() { fragColor = vColour; }
)";

}  // namespace

// Copies the settings only. The copy starts with no live particles and makes its own GL objects;
// sharing the names would have both destructors delete them.
WorldParticles::WorldParticles(const WorldParticles& other)
    : Component(other),
      Count(other.Count),
      Speed(other.Speed),
      Lifetime(other.Lifetime),
      Size(other.Size),
      Gravity(other.Gravity),
      UpwardBias(other.UpwardBias),
      Colors(other.Colors) {}

WorldParticles::~WorldParticles() {
  if (Renderer* renderer = RendererOf(*this)) {
    renderer->RemoveDrawer(this);
    // The queued function holds the shared names and not `this`, which may be gone when it runs.
    // An Id of 0 means the object was never made.
    renderer->Gpu().Release([vertexArray = _vertexArray, buffer = _buffer] {
      if (vertexArray->Id) glDeleteVertexArrays(1, &vertexArray->Id);
      if (buffer->Id) glDeleteBuffers(1, &buffer->Id);
    });
  }
}

void WorldParticles::OnEnable() {
  if (Renderer* renderer = RendererOf(*this)) renderer->AddDrawer(this);
}

void WorldParticles::OnDisable() {
  if (Renderer* renderer = RendererOf(*this)) renderer->RemoveDrawer(this);
}

// An xorshift generator: from a non-zero seed the state never reaches zero, where it would stick.
// The low 24 bits fit a float exactly, so the result runs from 0 to just below 1.
float WorldParticles::Random01() {
  _seed ^= _seed << 13;
  _seed ^= _seed >> 17;
  _seed ^= _seed << 5;
  return float(_seed & 0xFFFFFF) / float(0x1000000);
}

void WorldParticles::Play() { Burst(GetTransform().Position(), Count, Colors); }

void WorldParticles::Burst(Vector3 position, int count, const std::vector<Color>& colors) {
  for (int i = 0; i < count; ++i) {
    // A random direction on the sphere, tilted upwards by the bias.
    const float yaw = Random01() * 6.2831853f;
    const float bias = std::clamp(UpwardBias, 0.0f, 1.0f);
    // Squeezes the height range towards 1: a bias of 0.6 gives y from -0.4 + 0.6 = 0.2 up to 1, so
    // every particle starts upwards, while 0 keeps the full -1 to 1.
    const float y = (Random01() * 2.0f - 1.0f) * (1.0f - bias) + bias;
    // The horizontal radius that keeps the direction at unit length; the max guards the root
    // against a tiny negative from rounding.
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const Vector3 direction{r * std::cos(yaw), y, r * std::sin(yaw)};
    Particle p;
    p.Position = position;
    // Speeds spread from 40% to 100% of Speed, so 6 gives 2.4 to 6 and the burst fills out instead
    // of forming a shell.
    p.Velocity = direction.Normalized() * (Speed * (0.4f + 0.6f * Random01()));
    // The product can round up to the size itself, and the modulo then wraps it to the first
    // colour. An empty list gives white.
    p.Tint = colors.empty() ? Color::White() : colors[std::size_t(Random01() * float(colors.size())) % colors.size()];
    _particles.push_back(p);
  }
}

void WorldParticles::Advance(float dt) {
  for (Particle& p : _particles) {
    p.Age += dt;
    // Gravity changes the velocity before the move, so a particle already falls a little in its
    // first step.
    p.Velocity.y -= Gravity * dt;
    p.Position += p.Velocity * dt;
  }
  // Ages are checked against the current Lifetime, so changing it also affects particles in
  // flight.
  std::erase_if(_particles, [&](const Particle& p) { return p.Age >= Lifetime; });
}

void WorldParticles::Update() { Advance(Time::DeltaTime()); }

void WorldParticles::Draw(const FrameView& view, ScenePass pass) {
  Renderer* renderer = RendererOf(*this);
  if (pass != ScenePass::Transparent || _particles.empty() || !renderer) return;
  GpuCommands& gpu = renderer->Gpu();
  // One attempt only: after a failed build _built stays false, and later frames return quietly
  // instead of logging the error again.
  if (!_tried) {
    _tried = true;
    std::string error;
    _program = std::make_unique<GlProgram>(gpu);
    if (!_program->Build(kVertex, kFragment, error, "particle shader")) {
      Log::Error("Cannot build the particle shader: " + error);
      return;
    }
    gpu.Keep([vertexArray = _vertexArray, buffer = _buffer] {
      glGenVertexArrays(1, &vertexArray->Id);
      glGenBuffers(1, &buffer->Id);
      glBindVertexArray(vertexArray->Id);
      glBindBuffer(GL_ARRAY_BUFFER, buffer->Id);
      glEnableVertexAttribArray(0);
      // A vertex is 7 floats, 28 bytes: position in the first 12, colour after it. Draw must fill
      // _vertices in this same order.
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
      glBindVertexArray(0);
    });
    _built = true;
  }
  if (!_built) return;
  // Squares facing the camera, camera-relative like the rest of the scene.
  const Vector3 forward = view.CameraForward.Normalized();
  Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
  // Looking straight up or down makes the cross product vanish, so the world's right stands in.
  if (right.SqrMagnitude() < 1e-6f) right = Vector3::Right();
  const Vector3 up = Vector3::Cross(forward, right);
  _vertices.clear();
  for (const Particle& p : _particles) {
    const float fade = 1.0f - p.Age / Lifetime;
    // Squares shrink to half their size over their life.
    const float half = Size * 0.5f * (0.5f + 0.5f * fade);
    const Vector3 c = p.Position - view.CameraPosition;
    const Vector3 corners[4] = {c - right * half - up * half, c + right * half - up * half, c + right * half + up * half,
                                c - right * half + up * half};
    // Two triangles share the diagonal from corner 0 to 2, making 6 vertices or 42 floats per
    // particle.
    for (int i : {0, 1, 2, 0, 2, 3}) {
      const Vector3& v = corners[i];
      // Alpha holds for the first half of the life and then drops: at three quarters, fade is 0.25
      // and alpha is halved.
      _vertices.insert(_vertices.end(), {v.x, v.y, v.z, p.Tint.r, p.Tint.g, p.Tint.b, p.Tint.a * std::min(1.0f, fade * 2.0f)});
    }
  }
  // The vertices are copied into the command, since _vertices is refilled by the next Draw,
  // perhaps before this one runs.
  gpu.Run([program = _program->Linked(), vertexArray = _vertexArray, buffer = _buffer,
           viewProjection = view.RelativeViewProjection, vertices = _vertices] {
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray->Id);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->Id);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 7));
    glBindVertexArray(0);
  });
}

}  // namespace Stonemere
