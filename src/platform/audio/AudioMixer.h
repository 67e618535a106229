#pragma once
#include <atomic>
#include <string>

namespace Stonemere {

// The mix: a master volume and two groups whose attenuation is exposed in decibels under the
// names "Music" and "Effects". Read by the audio thread, written by the main thread.
class AudioMixer {
 public:
  enum class Group { Effects, Music };

  // Sets an exposed parameter (decibels; minus infinity silences). False for an unknown name.
  bool SetFloat(const std::string& name, float decibels);
  bool GetFloat(const std::string& name, float& decibels) const;

  void SetMasterVolume(float volume) { _master.store(volume < 0.0f ? 0.0f : volume); }
  float MasterVolume() const { return _master.load(); }
  // Linear gain of a group including the master volume.
  float Gain(Group group) const;

  static float DecibelsToGain(float decibels);

 private:
  std::atomic<float> _musicDb{0.0f};
  std::atomic<float> _effectsDb{0.0f};
  std::atomic<float> _master{1.0f};
};

}  // namespace Stonemere
