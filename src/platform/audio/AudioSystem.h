#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundLibrary.h"

namespace Stonemere {

// Voices and the mix. The main thread starts and stops voices through a lock-free queue, so it
// never waits on the audio thread; the output (SDL's audio callback, or nothing in tests and
// headless runs) pulls mixed stereo frames with Mix.
class AudioSystem {
 public:
  using VoiceHandle = std::shared_ptr<std::atomic<bool>>;  // true while the voice plays

  AudioSystem() = default;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem() { CloseDeviceOutput(); }

  AudioMixer& Mixer() { return _mixer; }
  // The game's sounds by name: empty until the maker of the engine hands over the loaded library.
  const SoundLibrary& Sounds() const { return *_sounds; }
  void SetSounds(std::shared_ptr<const SoundLibrary> sounds) {
    if (sounds) _sounds = std::move(sounds);
  }

  // Opens the sound card through SDL; without it the mix is silent and only Mix pulls frames.
  bool OpenDeviceOutput(std::string& error);
  // Closes the card, and SDL's audio, which a card that did not open keeps until here.
  void CloseDeviceOutput();
  bool HasDeviceOutput() const { return _device != 0; }

  VoiceHandle Play(AudioClipPtr clip, float volume, bool loop, AudioMixer::Group group);
  void Stop(const VoiceHandle& voice);

  // Mixes interleaved stereo frames (audio thread, or the test thread without a device).
  void Mix(float* stereo, int frames);
  // Voices the mix holds right now (audio side; for tests).
  std::size_t ActiveVoiceCount() const { return _activeCount.load(); }

 private:
  struct Command {
    enum class Kind { Play, Stop } What = Kind::Play;
    AudioClipPtr Clip;
    float Volume = 1.0f;
    bool Loop = false;
    AudioMixer::Group Group = AudioMixer::Group::Effects;
    VoiceHandle Handle;
  };
  struct Playing {
    AudioClipPtr Clip;
    float Volume;
    bool Loop;
    AudioMixer::Group Group;
    VoiceHandle Handle;
    std::size_t Position = 0;
  };
  static constexpr std::size_t QueueSize = 512;

  bool Push(Command command);
  bool Pop(Command& command);
  void TakeCommands();

  AudioMixer _mixer;
  std::shared_ptr<const SoundLibrary> _sounds = std::make_shared<SoundLibrary>();
  std::array<Command, QueueSize> _queue;
  std::atomic<std::size_t> _head{0}, _tail{0};
  std::vector<Playing> _playing;  // audio side only
  std::atomic<std::size_t> _activeCount{0};
  std::uint32_t _device = 0;
  bool _subsystem = false;  // SDL's audio is initialised
};

}  // namespace Stonemere
