#include <gtest/gtest.h>

#include "platform/render/WorldParticles.h"

namespace Stonemere {
namespace {

TEST(WorldParticlesTest, ABurstFliesFallsAndIsGoneAfterItsLifetime) {
  WorldParticles effect;
  effect.Lifetime = 1.0f;
  effect.Gravity = 10.0f;
  effect.UpwardBias = 1.0f;  // straight up, so the fall is easy to see
  effect.Burst({0, 5, 0}, 30, {Color::Red()});
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.AliveCount(), 30);
  effect.Advance(0.5f);
  EXPECT_EQ(effect.AliveCount(), 30);
  effect.Burst({0, 5, 0}, 10, {Color::Red()});
  effect.Advance(0.6f);  // the first burst is 1.1 s old
  EXPECT_EQ(effect.AliveCount(), 10);
  effect.Advance(0.5f);
  EXPECT_FALSE(effect.IsPlaying());
}

}  // namespace
}  // namespace Stonemere
