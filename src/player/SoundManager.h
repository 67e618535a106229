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

  void PlayAudio(int id);
  // 1 for music on, 0 for off; values between set that amplitude.
  void AdjustMusic(float value);

  void Awake() override;
  void Start() override;
};

}  // namespace Stonemere
