/*
 * Simulates and draws short-lived particles. Play only schedules bursts; Update releases those
 * that are due, moves all particles and removes the expired ones, and Draw derives size and
 * opacity from the age that Update left. Positions are in the element's own space, so the
 * particles follow the element when it moves.
 */
#include "platform/ui/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIPainter.h"

namespace Stonemere {

float ParticleEffect::Uniform(float lo, float hi) {
  // An equal or reversed range yields lo, which also keeps invalid bounds away from the
  // distribution.
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(_random);
}

void ParticleEffect::OnEnable() {
  if (PlayOnEnable) Play();
}

void ParticleEffect::Play() {
  _burstsLeft = std::max(0, Bursts);
  // The timer runs on while idle; without this reset, the overdue time would release several
  // bursts at once. Particles still in flight stay.
  _nextBurst = 0.0f;
}

void ParticleEffect::Stop() {
  _burstsLeft = 0;
  _particles.clear();
}

void ParticleEffect::Burst() {
  const UIRect r = Rect().Rect();
  const Vector2 origin{Uniform(r.X, r.XMax()), Uniform(r.Y, r.YMax())};
  for (int i = 0; i < ParticlesPerBurst; ++i) {
    const float angle = Uniform(0.0f, 6.2831853f);
    const float speed = Uniform(SpeedMin, SpeedMax);
    Particle p;
    p.Position = origin;
    p.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The lower bound keeps Draw from dividing by zero.
    p.Lifetime = std::max(0.05f, Uniform(LifetimeMin, LifetimeMax));
    p.Tint = Colors.empty() ? Color::White() : Colors[std::size_t(_random() % Colors.size())];
    _particles.push_back(p);
  }
}

void ParticleEffect::Update() {
  const float dt = Time::DeltaTime();
  _nextBurst -= dt;
  // A little slack so that bursts due at the end of a frame are not left for the next one.
  while (_burstsLeft > 0 && _nextBurst <= 1e-4f) {
    Burst();
    --_burstsLeft;
    // Adding the interval keeps the rhythm across long frames: at 0.35 a first frame of 0.8
    // seconds releases up to three bursts and leaves 0.25 to wait.
    _nextBurst += BurstInterval;
  }
  for (Particle& p : _particles) {
    p.Age += dt;
    p.Velocity.y -= Gravity * dt;
    p.Position += p.Velocity * dt;
  }
  // Whatever remains is younger than its lifetime, so life in Draw stays above zero.
  std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
}

void ParticleEffect::Draw(UIPainter& painter, const UIRect&, float alpha) {
  const Color base = EffectiveColor(alpha);
  for (const Particle& p : _particles) {
    const float life = 1.0f - p.Age / p.Lifetime;
    // Opacity holds for the first third of the lifetime, then falls evenly to zero.
    const Color c = (p.Tint * base).WithAlpha(p.Tint.a * base.a * std::min(1.0f, life * 1.5f));
    // Shrinks from full size to 40 percent, so 14 ends near 5.6.
    const float size = Size * (0.4f + 0.6f * life);
    if (Shape)
      Shape->Draw(painter, {p.Position.x - size * 0.5f, p.Position.y - size * 0.5f, size, size}, c);
    else
      painter.FillCircle(p.Position, size * 0.5f, c);
  }
}

}  // namespace Stonemere
