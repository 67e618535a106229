/*
 * Mixes the playing clips into stereo floats and carries start and stop requests to that mix. Play
 * and Stop push commands into a ring buffer; Mix drains it first, then adds up the voices in
 * _playing. The atomic flag in a voice's handle works both ways: Stop clears it to silence the
 * voice, and Mix clears it when a clip runs out.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace Stonemere {

namespace {
void SdlCallback(void* user, Uint8* stream, int bytes) {
  // SDL counts bytes while Mix counts frames of two floats: 8192 bytes are 1024 frames.
  static_cast<AudioSystem*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * 2));
}
}  // namespace

bool AudioSystem::OpenDeviceOutput(std::string& error) {
  if (_device) return true;
  if (!_subsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  _subsystem = true;
  SDL_AudioSpec want{};
  want.freq = AudioClip::SampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = SdlCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Allowing no changes makes SDL convert to whatever the card uses, so Mix can rely on the rate,
  // sample format and two channels asked for.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    // The subsystem stays up until CloseDeviceOutput: quitting it joins SDL's device-watching
    // thread, which sleeps up to a tenth of a second, and the first frame would wait for it.
    error = SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void AudioSystem::CloseDeviceOutput() {
  // The callback holds a pointer to this object, so the device has to be closed before the object
  // goes away.
  if (_device) SDL_CloseAudioDevice(_device);
  _device = 0;
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _subsystem = false;
}

bool AudioSystem::Push(Command command) {
  // Head and tail only count up and the remainder picks the slot, so head - tail is the fill
  // level: head 515 and tail 3 mean 512 waiting, a full queue.
  const std::size_t head = _head.load(std::memory_order_relaxed);
  // Without a device nothing else mixes, so this thread may take the queue itself.
  if (head - _tail.load(std::memory_order_acquire) >= QueueSize && !_device) TakeCommands();
  if (head - _tail.load(std::memory_order_acquire) >= QueueSize) return false;
  _queue[head % QueueSize] = std::move(command);
  // The release store publishes the slot: a thread that sees the new head also sees the command
  // written above.
  _head.store(head + 1, std::memory_order_release);
  return true;
}

bool AudioSystem::Pop(Command& command) {
  const std::size_t tail = _tail.load(std::memory_order_relaxed);
  if (tail == _head.load(std::memory_order_acquire)) return false;
  command = std::move(_queue[tail % QueueSize]);
  // The slot is handed back only after the command is moved out; otherwise Push could overwrite it
  // during the move.
  _tail.store(tail + 1, std::memory_order_release);
  return true;
}

AudioSystem::VoiceHandle AudioSystem::Play(AudioClipPtr clip, float volume, bool loop, AudioMixer::Group group) {
  auto handle = std::make_shared<std::atomic<bool>>(false);
  // An empty clip must not reach Mix, where a looping voice would read past its samples.
  if (!clip || clip->Samples().empty()) return handle;
  handle->store(true);
  if (!Push({Command::Kind::Play, std::move(clip), volume, loop, group, handle})) {
    handle->store(false);
    Log::Warning("Too many sounds at once; one was dropped");
  }
  return handle;
}

void AudioSystem::Stop(const VoiceHandle& voice) {
  if (!voice || !voice->load()) return;
  // The flag does the work even if the queue is full and the command is lost, since Mix erases
  // voices whose flag is down.
  voice->store(false);
  Push({Command::Kind::Stop, nullptr, 0.0f, false, AudioMixer::Group::Effects, voice});
}

void AudioSystem::TakeCommands() {
  Command command;
  while (Pop(command)) {
    if (command.What == Command::Kind::Play)
      _playing.push_back({std::move(command.Clip), command.Volume, command.Loop, command.Group, command.Handle});
    else
      std::erase_if(_playing, [&](const Playing& p) { return p.Handle == command.Handle; });
  }
}

void AudioSystem::Mix(float* stereo, int frames) {
  TakeCommands();
  std::fill(stereo, stereo + std::size_t(frames) * 2, 0.0f);
  const float gains[2] = {_mixer.Gain(AudioMixer::Group::Effects), _mixer.Gain(AudioMixer::Group::Music)};
  for (Playing& p : _playing) {
    // A voice stopped from the main thread falls silent at once, before its command arrives.
    if (!p.Handle->load()) continue;
    const std::vector<float>& samples = p.Clip->Samples();
    const float gain = p.Volume * gains[p.Group == AudioMixer::Group::Music ? 1 : 0];
    for (int i = 0; i < frames; ++i) {
      if (p.Position >= samples.size()) {
        if (!p.Loop) break;
        p.Position = 0;
      }
      const float s = samples[p.Position++] * gain;
      stereo[2 * i] += s;
      stereo[2 * i + 1] += s;
    }
    // Also catches a clip whose last sample ended exactly with this block, so its handle does not
    // read as playing for one block more.
    if (!p.Loop && p.Position >= samples.size()) p.Handle->store(false);
  }
  std::erase_if(_playing, [](const Playing& p) { return !p.Handle->load(); });
  for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
  _activeCount.store(_playing.size());
}

}  // namespace Stonemere
