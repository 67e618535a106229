/*
 * Checks when water counts as swimming or diving, which sounds follow, and how SoundManager sets
 * the music level. Splashes are measured by pulling single frames out of the audio mixer, so SetUp
 * first mixes away what might still be playing. The remaining tests read the player's water and
 * footstep fields, or the mixer's Music value, directly.
 */
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Log.h"
#include "platform/render/UnderwaterPanel.h"
#include "player/PlayerTestWorld.h"
#include "player/SoundManager.h"

namespace Stonemere {
namespace {

class WaterSoundTest : public Testing::PlayerTestWorld {
 protected:
  // One mixed sample: the sum of what plays now (after the voices queued so far start).
  float MixedSample() {
    float stereo[2];
    engine.Audio().Mix(stereo, 1);
    return stereo[0];
  }
  void SetUp() override {
    PlayerTestWorld::SetUp();
    float drain[2 * 4096];
    // 40 blocks of 4096 stereo frames pass before a test starts, because MixedSample sums all
    // voices and a leftover one would distort it.
    for (int i = 0; i < 40; ++i) engine.Audio().Mix(drain, 4096);
  }
};

class ShallowWaterTest : public WaterSoundTest {
 protected:
  // Stands the player in water of this level (camera above it) for 30 frames; returns the
  // loudest mixed sample of a splash clip at 0.125.
  float StandInWater(int level) {
    Floor(-4, 4, 0, -4, 4, stone);
    for (int x = -4; x <= 4; ++x)
      for (int z = -4; z <= 4; ++z) Put(x, 1, z, water, float(level) / 15.0f);
    EXPECT_EQ(world->GetVoxel(Vector3Int{0, 1, 0}).WaterLevel, level);
    SpawnPlayer({0.5f, 1.0f, 0.5f}, [](PlayerManager& p) {
      // A constant 0.125 lets the level count the voices: two splashes at once would read 0.25.
      // The clip's 220500 samples far outlast the 31 frames mixed here, so a repeat would overlap
      // the first.
      p.waterSplashSound = std::make_shared<AudioClip>("splash", std::vector<float>(44100 * 5, 0.125f));
    });
    // Also catches a splash from the frames SpawnPlayer has already run.
    float loudest = MixedSample();
    for (int i = 0; i < 30; ++i) {
      Step(1, 0.02);
      loudest = std::fmax(loudest, MixedSample());
    }
    return loudest;
  }
};

TEST_F(ShallowWaterTest, LevelSevenUnderTheCharacterIsNotWater) {
  EXPECT_NEAR(StandInWater(7), 0.0f, 1e-4f);
  EXPECT_FALSE(player->IsSwimming);
  EXPECT_FALSE(player->IsInWater);
}

TEST_F(ShallowWaterTest, LevelEightIsSwimmingWithOneSplashAndNoPanel) {
  EXPECT_NEAR(StandInWater(8), 0.125f, 1e-4f);  // one splash voice, not one per frame
  EXPECT_TRUE(player->IsSwimming);
  EXPECT_TRUE(player->IsInWater);
  EXPECT_FALSE(player->IsUnderwater);
  EXPECT_FALSE(player->_underwaterPanel->ActiveSelf());
}

TEST_F(WaterSoundTest, UnderAFullColumnTheCameraIsUnderwaterAndThePanelShows) {
  Floor(-4, 4, 0, -4, 4, stone);
  for (int y = 1; y <= 5; ++y) Floor(-4, 4, y, -4, 4, water);
  SpawnPlayer({0.5f, 1.0f, 0.5f});
  Step(3, 0.02);
  EXPECT_TRUE(player->IsUnderwater);
  EXPECT_TRUE(player->IsInWater);
  EXPECT_TRUE(player->_underwaterPanel->ActiveSelf());
  EXPECT_FLOAT_EQ(player->_waterLevelTop, 6.0f);
  EXPECT_EQ(player->_underwaterOverlay->UnderWaterMat.Tint, (Color32{10, 20, 200, 160}.ToColor()));
  EXPECT_FLOAT_EQ(player->_positionWaterSurface, 6.0f);
}

TEST_F(WaterSoundTest, StepClipFollowsTheBlockUnderfootAndEmptyCellsKeepIt) {
  ASSERT_TRUE(engine.Audio().Sounds().Has("land")) << "the engine's audio has the content's sounds";
  Floor(-4, 0, 0, -2, 2, grass);
  Floor(1, 8, 0, -2, 2, stone);
  SpawnPlayer({-2.5f, 1.0f, 0.5f});
  // CheckFootstep is called here outside a physics step, so the ground contact count is set by
  // hand.
  player->_groundContactCount = 1;
  player->CheckFootstep();
  EXPECT_EQ(player->_landingSound, engine.Audio().Sounds().Get("land"));
  ASSERT_EQ(player->footstepSounds.size(), 1u);
  EXPECT_EQ(player->footstepSounds[0], engine.Audio().Sounds().Get("step_grass"));
  player->GetTransform().SetPosition({1.5f, 1.9f, 0.5f});
  player->_groundContactCount = 1;
  player->CheckFootstep();
  EXPECT_EQ(player->footstepSounds[0], engine.Audio().Sounds().Get("step_stone"));
  // Cell (2, 0, 0) becomes a hole under the next position; with no block there the stone clip has
  // to stay.
  world->VoxelDestroy({2.5, 0.5, 0.5});
  player->GetTransform().SetPosition({2.5f, 1.9f, 0.5f});
  player->_groundContactCount = 1;
  player->CheckFootstep();
  EXPECT_EQ(player->footstepSounds[0], engine.Audio().Sounds().Get("step_stone"));
}

TEST_F(WaterSoundTest, WrongSoundIdsAreLoggedAndRewardSoundsDuckTheMusic) {
  SoundManager& sounds = Create("SoundManager").AddComponent<SoundManager>();
  // Five clips make 0 to 4 the valid ids, so 5 and -1 lie just outside either end.
  ASSERT_EQ(sounds.AudioClips.size(), 5u);
  LogCapture log;
  sounds.PlayAudio(5);
  sounds.PlayAudio(-1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Wrong id audio"), 2);
  float db = 1.0f;
  sounds.PlayAudio(3);
  sounds.AudioMixer->GetFloat("Music", db);
  // 20 * log10(0.5) is about -6.0206, so the music is ducked to half its amplitude.
  EXPECT_NEAR(db, -6.0206f, 1e-4f);
  sounds.PlayAudio(5);
  sounds.AudioMixer->GetFloat("Music", db);
  EXPECT_NEAR(db, -6.0206f, 1e-4f);
  sounds.PlayAudio(0);
  sounds.AudioMixer->GetFloat("Music", db);
  EXPECT_EQ(db, 0.0f);
  sounds.AdjustMusic(0.0f);
  sounds.AudioMixer->GetFloat("Music", db);
  // Volume 0 gives log10(0), which is minus infinity in decibels, while volume 1 gives 0 dB.
  EXPECT_TRUE(std::isinf(db) && db < 0.0f);
  sounds.AdjustMusic(1.0f);
  sounds.AudioMixer->GetFloat("Music", db);
  EXPECT_EQ(db, 0.0f);
}

}  // namespace
}  // namespace Stonemere
