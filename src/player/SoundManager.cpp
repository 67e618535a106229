/*
 * Turns sound ids and switch levels into one-shot playback and mixer settings. Awake fills in
 * missing links and clips, then applies the stored switches; AdjustMusic remembers its level so
 * that PlayAudio can lower the music relative to it.
 */
#include "player/SoundManager.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/services/Preferences.h"

namespace Stonemere {

void SoundManager::Awake() {
  if (!RegisterSingleton()) return;
  if (!AudioSource) AudioSource = GetGameObject().GetComponent<Stonemere::AudioSource>();
  if (!AudioSource) AudioSource = &GetGameObject().AddComponent<Stonemere::AudioSource>();
  if (!AudioMixer) AudioMixer = &GetScene().GetEngine().Audio().Mixer();
  // The position in this list is the id: building_step, level_up and coins land on 2 to 4, the
  // range PlayAudio ducks the music for, so the order must hold.
  if (AudioClips.empty())
    for (const char* name : {"click", "building_start", "building_step", "level_up", "coins"})
      AudioClips.push_back(GetScene().GetEngine().Audio().Sounds().Get(name));
  // Every scene starts with the switches the player left.
  if (const Preferences* preferences = GetScene().GetEngine().Services().Prefs) {
    AdjustMusic(preferences->GetBool(MusicPreference, true) ? 1.0f : 0.0f);
    AdjustSound(preferences->GetBool(SoundPreference, true) ? 1.0f : 0.0f);
  }
}

void SoundManager::Start() {
  if (MusicSource && MusicSource->Clip && !MusicSource->IsPlaying()) MusicSource->Play();
}

void SoundManager::PlayAudio(int id) {
  if (id < 0 || id >= int(AudioClips.size())) {
    Log::Warning("Wrong id audio");
    return;
  }
  // Reward sounds are heard over the music at half its amplitude; music switched off stays off.
  const float duck = id >= 2 && id <= 4 ? -6.0206f : 0.0f;
  // Level 1 gives 0 dB, or -6.0206 dB when ducked; level 0 gives minus infinity, which the duck
  // cannot change. A later call with another valid id writes the unducked level back.
  if (AudioMixer) AudioMixer->SetFloat("Music", 20.0f * std::log10(_musicLevel) + duck);
  if (AudioSource) AudioSource->PlayOneShot(AudioClips[std::size_t(id)]);
}

void SoundManager::AdjustMusic(float value) {
  _musicLevel = value;
  if (AudioMixer) AudioMixer->SetFloat("Music", 20.0f * std::log10(value));
}

void SoundManager::AdjustSound(float value) {
  if (AudioMixer) AudioMixer->SetFloat("Effects", 20.0f * std::log10(value));
}

}  // namespace Stonemere
