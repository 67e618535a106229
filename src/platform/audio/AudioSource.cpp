/*
 * Starts and stops voices in the engine's audio system, keeping a handle for the main voice only.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace Stonemere {

void AudioSource::Play() {
  Stop();
  _voice = GetScene().GetEngine().Audio().Play(Clip, Volume, Loop, OutputGroup);
}

void AudioSource::Stop() {
  if (_voice) GetScene().GetEngine().Audio().Stop(_voice);
  _voice.reset();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  // The returned handle is dropped, so neither Stop nor OnDisable can cut a one-shot short.
  GetScene().GetEngine().Audio().Play(std::move(clip), Volume * volumeScale, false, OutputGroup);
}

void AudioSource::Awake() {
  if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Stonemere
