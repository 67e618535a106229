/*
 * Renders layers into one mono buffer: each runs an oscillator through a pitch glide, an optional
 * low-pass and an envelope, and is added in at its start time. Layers may overlap, so the sum is
 * clamped only at the end.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/math/Mathf.h"

namespace Stonemere {

namespace {

// The phase is the position within one cycle, from 0 to below 1. Noise ignores it and steps a
// generator whose state the caller keeps.
float Oscillator(SoundLayer::Wave wave, float phase, std::uint32_t& noise) {
  switch (wave) {
    case SoundLayer::Wave::Sine: return std::sin(phase * 2.0f * Mathf::PI);
    case SoundLayer::Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case SoundLayer::Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case SoundLayer::Wave::Saw: return 2.0f * phase - 1.0f;
    case SoundLayer::Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      // The top 24 bits divided by 2^23, less 1, give a value from -1 to just under 1.
      return float(noise >> 8) / float(1u << 23) - 1.0f;
  }
  return 0.0f;
}

}  // namespace

std::vector<float> SoundSynth::Render(const std::vector<SoundLayer>& layers, unsigned seed) {
  const float rate = float(AudioClip::SampleRate);
  float end = 0.0f;
  for (const SoundLayer& l : layers) end = std::fmax(end, l.Start + l.Duration);
  std::vector<float> out(std::size_t(end * rate + 0.5f), 0.0f);
  // One state runs through all the layers, so two noise layers do not repeat each other, while the
  // same seed gives the same samples.
  std::uint32_t noise = seed * 2654435761u + 1u;
  for (const SoundLayer& l : layers) {
    const std::size_t first = std::size_t(l.Start * rate);
    const std::size_t count = std::size_t(l.Duration * rate);
    float phase = 0.0f, filtered = 0.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const float t = float(i) / rate;
      const float frequency = l.From + (l.To - l.From) * (t / std::fmax(l.Duration, 1e-6f));
      float envelope = 1.0f;
      if (l.Attack > 0.0f) envelope = std::fmin(envelope, t / l.Attack);
      // The lower ramp wins: with Duration 0.1, Attack 0.005 and Release 0.05, t = 0.075 gives
      // 0.025 / 0.05 = 0.5.
      if (l.Release > 0.0f) envelope = std::fmin(envelope, (l.Duration - t) / l.Release);
      float sample = Oscillator(l.Shape, phase, noise);
      filtered = filtered * l.Smooth + sample * (1.0f - l.Smooth);
      sample = l.Smooth > 0.0f ? filtered : sample;
      out[first + i] += sample * l.Volume * std::clamp(envelope, 0.0f, 1.0f);
      // Adding up the phase step by step keeps the wave continuous while the frequency glides;
      // dropping whole cycles keeps it in the range Oscillator expects.
      phase += frequency / rate;
      phase -= std::floor(phase);
    }
  }
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

bool SoundSynth::ParseWave(const std::string& text, SoundLayer::Wave& wave) {
  if (text == "Sine") wave = SoundLayer::Wave::Sine;
  else if (text == "Square") wave = SoundLayer::Wave::Square;
  else if (text == "Triangle") wave = SoundLayer::Wave::Triangle;
  else if (text == "Saw") wave = SoundLayer::Wave::Saw;
  else if (text == "Noise") wave = SoundLayer::Wave::Noise;
  else return false;
  return true;
}

}  // namespace Stonemere
