/*
 * Holds a named block of samples that cannot be changed after construction, so one clip can serve
 * several voices at once; its length follows from the sample count, 22050 samples giving 0.5 s.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Stonemere {

// A mono sound at the mixer's sample rate.
class AudioClip {
 public:
  static constexpr int SampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples) : _name(std::move(name)), _samples(std::move(samples)) {}
  const std::string& Name() const { return _name; }
  const std::vector<float>& Samples() const { return _samples; }
  float Length() const { return float(_samples.size()) / float(SampleRate); }

 private:
  std::string _name;
  std::vector<float> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Stonemere
