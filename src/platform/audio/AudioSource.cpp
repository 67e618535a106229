#include "platform/audio/AudioSource.h"

namespace Stonemere {

void AudioSource::Play() {
  Stop();
  _voice = AudioSystem::Instance().Play(Clip, Volume, Loop, OutputGroup);
}

void AudioSource::Stop() {
  if (_voice) AudioSystem::Instance().Stop(_voice);
  _voice.reset();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  AudioSystem::Instance().Play(std::move(clip), Volume * volumeScale, false, OutputGroup);
}

void AudioSource::Awake() {
  if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Stonemere
