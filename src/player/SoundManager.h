#pragma once
#include <vector>

#include "data/Singleton.h"
#include "platform/audio/AudioClip.h"

namespace Stonemere {

class AudioMixer;
class AudioSource;

// The scene's player of interface and reward sounds by id, which also ducks the music under
// the reward sounds, and the music level switch of the settings.
class SoundManager : public Singleton<SoundManager> {
 public:
  std::vector<AudioClipPtr> AudioClips;  // the sound table, by id (authored)
  Stonemere::AudioSource* AudioSource = nullptr;
  Stonemere::AudioMixer* AudioMixer = nullptr;
  Stonemere::AudioSource* MusicSource = nullptr;  // loops the music clip, when authored

  // The settings' switches, kept in the stored preferences (on when never set).
  static constexpr const char* MusicPreference = "MusicOn";
  static constexpr const char* SoundPreference = "SoundOn";

  void PlayAudio(int id);
  // 1 for music on, 0 for off; values between set that amplitude.
  void AdjustMusic(float value);
  // The same for the sound effects group (interface, block and footstep sounds).
  void AdjustSound(float value);

  void Awake() override;
  void Start() override;

 private:
  // The music switch's amplitude: reward sounds duck the music under it, never above it.
  float _musicLevel = 1.0f;
};

}  // namespace Stonemere
