#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Stonemere::Testing {

// The content folder's sounds, synthesised once for the whole test run.
inline std::shared_ptr<const SoundLibrary> ContentSounds() {
  static const std::shared_ptr<const SoundLibrary> sounds = SoundLibrary::LoadContent();
  return sounds;
}

// A fresh engine per test, driven by a manual clock: every Step advances exactly `dt`. Its audio
// has the content's sounds, as the application's has.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : _clock(new ManualClock()), engine(std::unique_ptr<IClock>(_clock)) {
    Log::SetEchoToStderr(false);
    engine.Audio().SetSounds(ContentSounds());
  }
  ~EngineTest() override { Log::SetEchoToStderr(true); }
  // Scenes go before the test's own members, which their components may point to.
  void TearDown() override { engine.Scenes().UnloadAll(); }

  Scene& scene() { return engine.Scenes().ActiveScene(); }
  GameObject& Create(const char* name, Transform* parent = nullptr) { return scene().CreateObject(name, parent); }

  // Runs `frames` frames of `dt` seconds each.
  void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      _clock->Advance(dt);
      engine.RunFrame();
    }
  }
  // Runs frames of `dt` until `seconds` of clock time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60.0) { Step(int(seconds / dt + 0.5), dt); }

 private:
  ManualClock* _clock;

 protected:
  Engine engine;
};

}  // namespace Stonemere::Testing
