#include "player/SoundManager.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Stonemere {

void SoundManager::Awake() {
  if (!RegisterSingleton()) return;
  if (!AudioSource) AudioSource = GetGameObject().GetComponent<Stonemere::AudioSource>();
  if (!AudioSource) AudioSource = &GetGameObject().AddComponent<Stonemere::AudioSource>();
  if (!AudioMixer) AudioMixer = &GetScene().GetEngine().Audio().Mixer();
  if (AudioClips.empty())
    for (const char* name : {"click", "building_start", "building_step", "level_up", "coins"})
      AudioClips.push_back(GetScene().GetEngine().Audio().Sounds().Get(name));
}

void SoundManager::Start() {
  if (MusicSource && MusicSource->Clip && !MusicSource->IsPlaying()) MusicSource->Play();
}

void SoundManager::PlayAudio(int id) {
  if (id < 0 || id >= int(AudioClips.size())) {
    Log::Warning("Wrong id audio");
    return;
  }
  // Reward sounds are heard over the music at half its amplitude.
  if (AudioMixer) AudioMixer->SetFloat("Music", id >= 2 && id <= 4 ? -6.0206f : 0.0f);
  if (AudioSource) AudioSource->PlayOneShot(AudioClips[std::size_t(id)]);
}

void SoundManager::AdjustMusic(float value) {
  if (AudioMixer) AudioMixer->SetFloat("Music", 20.0f * std::log10(value));
}

}  // namespace Stonemere
