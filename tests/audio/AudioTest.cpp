/*
 * Checks the game's sound code without needing a working sound card. The mixing tests start clips
 * on an AudioSystem and pull the result out through Mix themselves, so time advances only by the
 * frames they ask for. A further test makes SDL's output fail on purpose and follows SDL's audio
 * state until the close. The last two load the shipped sound list against the names the blocks ask
 * for, and feed broken texts to the loader to check its messages.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <set>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/ContentFolder.h"

namespace Stonemere {
namespace {

// A flat signal makes every expected output a plain product of value and gains, whichever sample
// is read.
AudioClipPtr Constant(float value, int samples) {
  return std::make_shared<AudioClip>("constant", std::vector<float>(std::size_t(samples), value));
}

class AudioTest : public ::testing::Test {
 protected:
  // Mixes `frames` stereo frames and returns the left channel.
  std::vector<float> MixLeft(int frames) {
    // The buffer is interleaved, left then right, so frame i has its left sample at index 2 * i.
    std::vector<float> stereo(std::size_t(frames) * 2);
    audio.Mix(stereo.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) left.push_back(stereo[std::size_t(i) * 2]);
    return left;
  }

  AudioSystem audio;
};

TEST_F(AudioTest, OneShotsOverlapAndEndAfterTheirLength) {
  auto first = audio.Play(Constant(0.25f, 100), 1.0f, false, AudioMixer::Group::Effects);
  auto second = audio.Play(Constant(0.25f, 50), 0.5f, false, AudioMixer::Group::Effects);
  EXPECT_TRUE(first->load());
  const std::vector<float> left = MixLeft(200);
  // At frame 10 both clips sound: 0.25 * 1.0 + 0.25 * 0.5 = 0.375. By frame 70 the 50-sample clip
  // is over, and by frame 150 both are.
  EXPECT_FLOAT_EQ(left[10], 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(left[70], 0.25f);
  EXPECT_FLOAT_EQ(left[150], 0.0f);
  // The handle from Play reads true while the voice is alive and turns false once mixing has run
  // past the clip's end.
  EXPECT_FALSE(first->load());
  EXPECT_FALSE(second->load());
  EXPECT_EQ(audio.ActiveVoiceCount(), 0u);
}

TEST_F(AudioTest, MusicAttenuationScalesOnlyTheMusicGroup) {
  auto music = audio.Play(Constant(0.5f, 10), 1.0f, true, AudioMixer::Group::Music);
  // The level is in decibels: 10^(-6.0206 / 20) is about 0.5, so the 0.5 signal comes out near
  // 0.25.
  ASSERT_TRUE(audio.Mixer().SetFloat("Music", -6.0206f));
  std::vector<float> left = MixLeft(100);
  EXPECT_NEAR(left[95], 0.25f, 1e-4f);  // a loop keeps going past its length
  audio.Mixer().SetFloat("Music", -INFINITY);
  left = MixLeft(10);
  EXPECT_EQ(left[5], 0.0f);
  // Back to full level first, so that the silence checked below can only come from Stop.
  audio.Mixer().SetFloat("Music", 0.0f);
  audio.Stop(music);
  EXPECT_FALSE(music->load());
  EXPECT_EQ(MixLeft(10)[5], 0.0f);
  // Starts away from 0 so that the final check proves GetFloat wrote the value.
  float db = 1.0f;
  EXPECT_FALSE(audio.Mixer().SetFloat("Unknown", 0.0f));
  EXPECT_TRUE(audio.Mixer().GetFloat("Music", db));
  EXPECT_EQ(db, 0.0f);
}

// A card that does not open (here SDL's file driver with a file it cannot write) is reported, and
// SDL's audio stays up until the close: quitting it at once made the start wait for SDL's
// device-watching thread.
TEST(AudioDeviceTest, ACardThatDoesNotOpenKeepsSdlsAudioUntilTheClose) {
  // Must be set before the device is opened, since SDL picks its driver when its audio starts.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/sound.raw", 1);
  {
    AudioSystem audio;
    std::string error;
    EXPECT_FALSE(audio.OpenDeviceOutput(error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(audio.HasDeviceOutput());
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_FALSE(audio.OpenDeviceOutput(error)) << "a second try fails the same way";
    audio.CloseDeviceOutput();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  }
  // Cleared so that later tests in the same process do not inherit the failing driver.
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

TEST(SoundLibraryTest, ShippedSoundsCoverEveryBlockSoundAndTheInterface) {
  SoundLibrary library;
  std::string error;
  ASSERT_TRUE(library.Load(ContentFolder::File("sounds.json"), error)) << error;
  // Names used from code rather than by a block; the set merges sounds that several blocks share.
  std::set<std::string> needed = {"click", "building_start", "building_step", "level_up", "coins", "music", "splash"};
  std::ifstream blocks(ContentFolder::File("blocks.json"));
  const nlohmann::json root = nlohmann::json::parse(blocks);
  for (const auto& block : root["Blocks"])
    if (block.contains("Sounds"))
      for (const auto& [kind, name] : block["Sounds"].items()) needed.insert(name.get<std::string>());
  for (const std::string& name : needed) {
    // Stops the test on a missing name, before Get's result is dereferenced.
    ASSERT_TRUE(library.Has(name)) << name;
    EXPECT_GT(library.Get(name)->Length(), 0.01f) << name;
  }
  EXPECT_GT(library.Get("music")->Length(), 4.0f);
}

TEST(SoundLibraryTest, BadSoundFilesAreRefusedWithTheFileAndTheProblem) {
  struct Case {
    const char* Text;
    const char* Problem;
  };
  // Each Problem is searched for as a substring, so a message may say more after it, such as
  // further wave names.
  for (const Case& c : {Case{"{", "broken.json: not valid JSON"}, Case{"{\"Other\": 1}", "broken.json: Sounds: is missing"},
                        Case{R"({"Sounds": {"a": []}})", "broken.json: Sounds.a: must be a non-empty list"},
                        Case{R"({"Sounds": {"a": [{"Wave": "Hum"}]}})", "broken.json: Sounds.a[0].Wave: must be Sine"},
                        Case{R"({"Sounds": {"a": [{"Duration": -1}]}})", "broken.json: Sounds.a[0].Duration: must be more than 0"},
                        Case{R"({"Sounds": {"a": [{"From": "high"}]}})", "broken.json: Sounds.a[0].From: must be a number"}}) {
    SoundLibrary library;
    std::string error;
    // A good load comes first, so there is something for the failed load to leave intact.
    ASSERT_TRUE(library.LoadText(R"({"Sounds": {"ok": [{"Duration": 0.1}]}})", "good.json", error));
    EXPECT_FALSE(library.LoadText(c.Text, "broken.json", error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.Problem), std::string::npos) << error;
    EXPECT_TRUE(library.Has("ok"));  // a bad file keeps what was loaded
  }
}

}  // namespace
}  // namespace Stonemere
