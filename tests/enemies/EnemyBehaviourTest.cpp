/*
 * Plays a whole encounter with the enemy's own state machine running: it sees the player, walks
 * up, attacks, and follows again once the player is moved away. Run steps the world and records
 * the changes of state, and the test then checks that record together with the distance reached
 * and the blows that landed.
 */
#include <algorithm>
#include <vector>

#include "enemies/EnemyTest.h"

namespace Stonemere {
namespace {

using Testing::EnemyTest;

// A whole enemy on a small stone field with the navigation mesh under it.
class EnemyBehaviourTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Floor();
    // The floor is laid first so that the tiles finished here take it in.
    mesh->FinishPendingTiles();
  }
  // The states the enemy went through, each listed once per visit.
  std::vector<State*> Run(const Enemy& enemy, double seconds) {
    std::vector<State*> visited;
    // Counts 60 frames to the second, so 8.0 seconds are 480 steps.
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      Step();
      // Looks once after each step, so a state entered and left within one step goes unseen.
      if (visited.empty() || visited.back() != enemy.Manager->CurrentState) visited.push_back(enemy.Manager->CurrentState);
    }
    return visited;
  }
  static bool Contains(const std::vector<State*>& visited, std::initializer_list<State*> run) {
    // The run must appear without gaps: another state in between breaks the match.
    return std::search(visited.begin(), visited.end(), run.begin(), run.end()) != visited.end();
  }
};

TEST_F(EnemyBehaviourTest, AnEnemySeesThePlayerChasesItFightsItAndChasesAgainWhenItGetsAway) {
  Enemy enemy = MakeEnemy({3.5f, 1, 8.5f}, 90.0f, true);  // facing +X, down the field
  EnemyAttackAction swing = Attack("swing", 1);
  swing.RecoveryTime = 0.5f;
  // The stance holds the address, so swing has to outlive both runs.
  enemy.Stance->EnemyAttacks = {&swing};
  std::vector<float> blows;
  enemy.Manager->AttackLanded = [&blows](const EnemyAttackAction& attack, CharacterStats&) { blows.push_back(attack.PushSpeed); };
  CharacterStats& player = MakeTarget({15.5f, 1, 8.5f});

  const std::vector<State*> chase = Run(enemy, 8.0);
  EXPECT_EQ(chase.front(), enemy.Pursue) << "seen in the first frame, 12 blocks ahead";
  EXPECT_TRUE(Contains(chase, {enemy.Pursue, enemy.Stance, enemy.Attack, enemy.Rotate, enemy.Stance}));
  const float distance = (enemy.Object->GetTransform().Position() - player.GetTransform().Position()).Magnitude();
  EXPECT_LE(distance, enemy.Manager->MaximumAggroRadius + 0.1f) << "walked up to the player along the mesh";
  EXPECT_NEAR(enemy.Object->GetTransform().Position().y, 1.0f, 0.05f) << "on the ground";
  ASSERT_FALSE(blows.empty()) << "its swings landed";
  EXPECT_EQ(blows.front(), swing.PushSpeed);

  // About 13.9 blocks from where the player stood, so the enemy has to walk again.
  player.GetTransform().SetPosition({28.5f, 1, 3.5f});
  const std::vector<State*> after = Run(enemy, 8.0);
  // The stance is looked for only from this pursuit on, since one left over from the first fight
  // may come before it.
  const auto pursuing = std::find(after.begin(), after.end(), enemy.Pursue);
  ASSERT_NE(pursuing, after.end()) << "it gave chase again";
  EXPECT_NE(std::find(pursuing, after.end(), enemy.Stance), after.end()) << "and fought again";
  const float again = (enemy.Object->GetTransform().Position() - player.GetTransform().Position()).Magnitude();
  EXPECT_LE(again, enemy.Manager->MaximumAggroRadius + 0.1f) << "caught up again";
}

}  // namespace
}  // namespace Stonemere
