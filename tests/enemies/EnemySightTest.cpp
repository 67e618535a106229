/*
 * Checks whom an enemy takes as its target, given the view cone, the sight radius, the layer it
 * looks at and the shorter reach of an ambush. Each test places its characters, runs one or a few
 * frames and reads CurrentTarget from the manager. Finding a target also moves the enemy on to its
 * pursuit within the same frame.
 */
#include "enemies/EnemyTest.h"

namespace Stonemere {
namespace {

using Testing::EnemyTest;

class EnemySightTest : public EnemyTest {};

TEST_F(EnemySightTest, AnIdleEnemySeesOnlyInsideItsViewConeAndSightRadius) {
  struct Case {
    float Degrees, Distance;
    bool Seen;
  } cases[] = {
      {0, 5, true},    {49, 5, true},   {-49, 5, true},  // inside the cone of ±50°
      {50, 5, false},  {90, 5, false},  {180, 5, false},  // the cone's edge and beyond, straight behind
      {0, 19, true},   {0, 21, false},                    // the sight radius of 20
  };
  // Earlier pairs stay in the world, so the step of 100 has to exceed the sight radius of 20, or
  // an enemy could find the target of another case.
  float x = 0.0f;
  for (const Case& c : cases) {
    x += 100.0f;  // each pair far from the others
    const Enemy enemy = MakeEnemy({x, 1, 0});
    CharacterStats& target = MakeTarget(At({x, 1, 0}, c.Degrees, c.Distance));
    Step();
    EXPECT_EQ(enemy.Manager->CurrentTarget == &target, c.Seen) << c.Degrees << "° at " << c.Distance;
    // The two states are pointers to different classes, and the cast gives both branches a common
    // type.
    EXPECT_EQ(enemy.Manager->CurrentState, c.Seen ? static_cast<State*>(enemy.Pursue) : enemy.Idle)
        << c.Degrees << "° at " << c.Distance;
  }
}

TEST_F(EnemySightTest, AnEnemyNeverTakesItselfForItsTarget) {
  Enemy enemy = MakeEnemy({0, 1, 0});
  enemy.Idle->DetectionLayer = Physics::AllLayers;  // even when told to look at its own layer
  Step(5);
  EXPECT_EQ(enemy.Manager->CurrentTarget, nullptr);
}

TEST_F(EnemySightTest, EnemiesLookOnlyAtTheirTargetsLayerSoTheyLeaveEachOtherAlone) {
  Enemy enemy = MakeEnemy({0, 1, 0});
  MakeEnemy({0, 1, 3}, 180.0f);  // in full view
  Step(5);
  EXPECT_EQ(enemy.Manager->CurrentTarget, nullptr);
  // In line behind the other enemy, which stands at 3 and neither draws the look nor blocks it.
  CharacterStats& player = MakeTarget({0, 1, 6});
  Step();
  EXPECT_EQ(enemy.Manager->CurrentTarget, &player);
}

TEST_F(EnemySightTest, AnAmbushWakesOnlyForATargetWithinItsShortRadius) {
  Enemy enemy = MakeEnemy({0, 1, 0});
  // Set before the first step, since an idle enemy would see a target 3 blocks ahead at once.
  enemy.Manager->CurrentState = enemy.Ambush;
  CharacterStats& target = MakeTarget({0, 1, 3});
  Step(5);
  EXPECT_EQ(enemy.Manager->CurrentTarget, nullptr) << "3 blocks off, beyond the ambush's 2";
  EXPECT_TRUE(enemy.Ambush->IsSleeping);
  EXPECT_TRUE(enemy.Animation->Animator->ApplyRootMotion) << "asleep, its root motion stays on";

  // Now 1.5 blocks away, inside the radius of 2.
  target.GetTransform().SetPosition({0, 1, 1.5f});
  Step();
  EXPECT_EQ(enemy.Manager->CurrentTarget, &target);
  EXPECT_FALSE(enemy.Ambush->IsSleeping);
  EXPECT_EQ(enemy.Manager->CurrentState, enemy.Pursue);
}

}  // namespace
}  // namespace Stonemere
