/*
 * Checks how an enemy's health answers damage and what its death puts an end to. The first test
 * wires a bare object with stats, an animator, a recording bar and a Damaged callback, then
 * compares exactly what each was told. The second kills a complete fixture enemy during a pursuit
 * and lets frames run to see that neither its state nor its attack moves on.
 */
#include <vector>

#include "enemies/EnemyHealthBarLink.h"
#include "enemies/EnemyTest.h"

namespace Stonemere {
namespace {

using Testing::EnemyTest;

// What the stats tell their bar, in order.
class RecordingBar : public EnemyHealthBarLink {
 public:
  void SetMaxHealth(int maxHealth) override { Calls.push_back("max " + std::to_string(maxHealth)); }
  void SetHealth(int health) override { Calls.push_back("health " + std::to_string(health)); }
  std::vector<std::string> Calls;
};

class EnemyStatsTest : public EnemyTest {};

TEST_F(EnemyStatsTest, HealthComesFromTheLevelAndStopsAtZeroWhereFurtherDamageIsIgnored) {
  GameObject& object = Create("Enemy");
  // Kept inactive while it is put together, so nothing wakes before the animator, bar and callback
  // are in place. Activation alone must then give full health, as no frame is stepped here.
  object.SetActive(false);
  GameObject& model = Create("Model", &object.GetTransform());
  Animator& animator = model.AddComponent<Animator>();
  std::string error;
  animator.Controller = AnimatorController::Parse(R"({
    "Clips": [{"Name": "Idle"}, {"Name": "Hurt", "Loop": false}, {"Name": "Dead", "Loop": false}],
    "States": [{"Name": "Idle", "Clip": "Idle"}, {"Name": "Damage_01", "Clip": "Hurt"}, {"Name": "Dead_01", "Clip": "Dead"}]
  })", "test controller", error);
  ASSERT_TRUE(animator.Controller) << error;
  RecordingBar bar;
  EnemyStats& stats = object.AddComponent<EnemyStats>();
  stats.EnemyHealthBar = &bar;
  std::vector<int> heard;
  stats.Damaged = [&heard](int health) { heard.push_back(health); };
  object.SetActive(true);
  EXPECT_EQ(stats.MaxHealth, 100);
  EXPECT_EQ(stats.CurrentHealth, 100);

  stats.TakeDamage(30);
  EXPECT_EQ(stats.CurrentHealth, 70);
  EXPECT_FALSE(stats.IsDead);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().ShortNameHash, Animator::StringToHash("Damage_01"));

  stats.TakeDamage(250);
  EXPECT_EQ(stats.CurrentHealth, 0) << "clamped, not -180";
  EXPECT_TRUE(stats.IsDead);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().ShortNameHash, Animator::StringToHash("Dead_01"));

  stats.TakeDamage(10);
  EXPECT_EQ(stats.CurrentHealth, 0);
  // The bar hears the maximum once and no "health 100" at the start, so an extra opening call
  // would fail this comparison too.
  EXPECT_EQ(bar.Calls, (std::vector<std::string>{"max 100", "health 70", "health 0"})) << "the dead take no more hits";
  EXPECT_EQ(heard, (std::vector<int>{70, 0}));
}

TEST_F(EnemyStatsTest, ADeadEnemyNoLongerChasesOrStrikes) {
  Enemy enemy = MakeEnemy({0, 1, 0});
  const EnemyAttackAction attack = Attack("swing", 1);
  // The list holds the attack's address, so the attack has to be a named variable that outlives
  // the frames below.
  enemy.Stance->EnemyAttacks = {&attack};
  // One unit straight ahead, inside the attack's default range of 0 to 3, so distance is not what
  // prevents a strike.
  MakeTarget({0, 1, 1});
  Step();
  ASSERT_EQ(enemy.Manager->CurrentState, enemy.Pursue);
  enemy.Stats->TakeDamage(1000);
  State* at = enemy.Manager->CurrentState;
  int landed = 0;
  enemy.Manager->AttackLanded = [&landed](const EnemyAttackAction&, CharacterStats&) { ++landed; };
  RunFor(3.0);
  EXPECT_EQ(enemy.Manager->CurrentState, at);
  EXPECT_EQ(enemy.Attack->CurrentAttack, nullptr);
  // Called directly, past the state machine: the manager itself has to refuse an attack by a dead
  // enemy.
  enemy.Manager->BeginAttack(attack);
  enemy.Manager->LandAttack();
  EXPECT_EQ(landed, 0);
}

}  // namespace
}  // namespace Stonemere
