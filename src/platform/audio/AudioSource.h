#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

namespace Stonemere {

// Plays clips for a scene object: one main voice (Play, Stop, Loop) and any number of
// overlapping one-shots.
class AudioSource : public Component {
 public:
  AudioClipPtr Clip;
  bool Loop = false;
  bool PlayOnAwake = false;
  float Volume = 1.0f;
  AudioMixer::Group OutputGroup = AudioMixer::Group::Effects;

  void Play();
  void Stop();
  bool IsPlaying() const { return _voice && _voice->load(); }
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  void Awake() override;
  void OnDisable() override;

 private:
  AudioSystem::VoiceHandle _voice;
};

}  // namespace Stonemere
