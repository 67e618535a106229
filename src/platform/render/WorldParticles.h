#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/FrameView.h"
#include "platform/render/GlProgram.h"

namespace Stonemere {

// Bursts of small square particles in the world: fireworks over a finished building, chips from
// a mined block (the interface has its own ParticleEffect). Play starts a burst at the object's
// position (Burst anywhere); particles fly out, fall, fade and are gone after their lifetime.
class WorldParticles : public Component, public SceneDrawer {
 public:
  int Count = 60;                // particles per burst
  float Speed = 6.0f;            // units per second, each particle a random share of it
  float Lifetime = 1.4f;         // seconds
  float Size = 0.12f;            // units
  float Gravity = 9.8f;          // units per second²
  float UpwardBias = 0.6f;       // 0 flies evenly in all directions, 1 only upwards
  std::vector<Color> Colors{Color{1.0f, 0.85f, 0.2f, 1.0f}, Color{1.0f, 0.3f, 0.25f, 1.0f}, Color{0.35f, 0.7f, 1.0f, 1.0f}};

  WorldParticles() = default;
  WorldParticles(const WorldParticles& other);
  ~WorldParticles() override;

  void Play();
  void Burst(Vector3 position, int count, const std::vector<Color>& colors);
  bool IsPlaying() const { return !_particles.empty(); }
  int AliveCount() const { return int(_particles.size()); }

  // Moves the particles on by `dt` seconds and drops the expired ones. Update does it with
  // the frame's time.
  void Advance(float dt);
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void Draw(const FrameView& view, ScenePass pass) override;

 private:
  struct Particle {
    Vector3 Position, Velocity;
    Color Tint;
    float Age = 0.0f;
  };
  float Random01();

  std::vector<Particle> _particles;
  std::uint32_t _seed = 0x2545F491u;
  std::unique_ptr<GlProgram> _program;  // made with the renderer's queue on the first draw
  SharedGpuName _vertexArray = std::make_shared<GpuName>(), _buffer = std::make_shared<GpuName>();
  bool _tried = false;
  bool _built = false;  // the program and vertex array are made (or on their way)
  std::vector<float> _vertices;
};

}  // namespace Stonemere
