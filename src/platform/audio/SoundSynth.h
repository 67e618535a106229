#pragma once
#include <string>
#include <vector>

namespace Stonemere {

// Builds sound samples from layered oscillators, so the game ships recipes instead of
// recordings. A layer is one tone or noise burst with a pitch glide and an envelope.
struct SoundLayer {
  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  Wave Shape = Wave::Sine;
  float Start = 0.0f;     // seconds from the sound's start
  float Duration = 0.1f;  // seconds
  float From = 440.0f;    // Hz at the start
  float To = 440.0f;      // Hz at the end
  float Volume = 0.5f;
  float Attack = 0.005f;  // seconds of fade-in
  float Release = 0.05f;  // seconds of fade-out at the end
  float Smooth = 0.0f;    // 0..0.99: one-pole low-pass, softens noise into thuds and rustles
};

class SoundSynth {
 public:
  static std::vector<float> Render(const std::vector<SoundLayer>& layers, unsigned seed);
  static bool ParseWave(const std::string& text, SoundLayer::Wave& wave);
};

}  // namespace Stonemere
