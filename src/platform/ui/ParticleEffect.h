#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/ui/Graphic.h"

namespace Stonemere {

struct Sprite;

// Bursts of sparks for celebrations (the completion fireworks): each burst throws particles out
// from a random point of the element's rectangle, in every direction, at a random speed; they
// fall under gravity, fade and shrink over their lifetime. Plays on its own clock (scaled time).
class ParticleEffect : public Graphic {
 public:
  ParticleEffect() { RaycastTarget = false; }

  int Bursts = 1;               // bursts per play
  float BurstInterval = 0.35f;  // seconds between bursts
  int ParticlesPerBurst = 40;
  float SpeedMin = 250.0f, SpeedMax = 650.0f;  // interface units per second
  float Gravity = 600.0f;                      // downwards, units per second squared
  float LifetimeMin = 0.8f, LifetimeMax = 1.4f;
  float Size = 14.0f;
  std::vector<Color> Colors{{1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 0.35f, 0.3f, 1.0f}, {0.4f, 0.8f, 1.0f, 1.0f},
                            {0.6f, 1.0f, 0.4f, 1.0f}};
  const Sprite* Shape = nullptr;  // round sparks when empty
  bool PlayOnEnable = false;

  void Play();
  void Stop();
  bool IsPlaying() const { return _burstsLeft > 0 || !_particles.empty(); }
  std::size_t ParticleCount() const { return _particles.size(); }
  void Seed(std::uint32_t seed) { _random.seed(seed); }

  void OnEnable() override;
  void Update() override;
  void Draw(UIPainter& painter, const UIRect& rect, float alpha) override;
  bool HitTest(Vector2, const UIRect&) const override { return false; }

  struct Particle {
    Vector2 Position, Velocity;  // element space
    float Age = 0.0f, Lifetime = 1.0f;
    Color Tint;
  };
  const std::vector<Particle>& Particles() const { return _particles; }

 private:
  void Burst();
  float Uniform(float lo, float hi);

  std::vector<Particle> _particles;
  int _burstsLeft = 0;
  float _nextBurst = 0.0f;
  std::mt19937 _random{12345u};
};

}  // namespace Stonemere
