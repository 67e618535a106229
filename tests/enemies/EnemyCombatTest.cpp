/*
 * Tests the choice of attacks, combos and the turn after an attack, one state at a time. Facing
 * makes an enemy whose state machine is idle, and the tests then call a state's method directly or
 * set the state they want. The states pass work along through the attack state's CurrentAttack:
 * GetNewAttack fills it, and a Tick of the attack state keeps it, replaces it with the follow-up
 * or clears it.
 */
#include "enemies/EnemyTest.h"

namespace Stonemere {
namespace {

using Testing::EnemyTest;

class EnemyCombatTest : public EnemyTest {
 protected:
  // An enemy at the origin facing +Z with its target `distance` ahead; its state machine is
  // stopped so each test drives the state it looks at.
  Enemy Facing(float distance, float degrees = 0.0f) {
    Enemy enemy = MakeEnemy({0, 1, 0});
    // Cleared before the step below, which would otherwise run the state the enemy was made with
    // and might change its target or attack.
    enemy.Manager->CurrentState = nullptr;
    enemy.Manager->CurrentTarget = &MakeTarget(At({0, 1, 0}, degrees, distance));
    Step();
    return enemy;
  }
};

TEST_F(EnemyCombatTest, WeightedChoiceTakesAnAttackOfScore3ThreeTimesInFourAgainstScore1) {
  Enemy enemy = Facing(1.0f);
  const EnemyAttackAction heavy = Attack("heavy", 3), light = Attack("light", 1);
  enemy.Stance->EnemyAttacks = {&heavy, &light};
  int heavies = 0;
  constexpr int Draws = 4000;
  for (int i = 0; i < Draws; ++i) {
    // Emptied before each draw, so that the assertion below proves a new choice and not the one
    // left from the draw before.
    enemy.Attack->CurrentAttack = nullptr;
    enemy.Stance->GetNewAttack(*enemy.Manager);
    ASSERT_NE(enemy.Attack->CurrentAttack, nullptr);
    if (enemy.Attack->CurrentAttack == &heavy) ++heavies;
  }
  // The expected share is 3 / (3 + 1) = 0.75. Over 4000 draws its standard deviation is about
  // 0.007, so the margin of 0.03 is more than four times that and chance alone will hardly fail
  // the test.
  EXPECT_NEAR(double(heavies) / Draws, 0.75, 0.03);
}

TEST_F(EnemyCombatTest, OnlyAttacksWhoseDistanceBandAndAngleFitTheTargetAreChosen) {
  struct Case {
    float Distance, Degrees;
    bool Chosen;
  } cases[] = {
      {1.0f, 0, true},   {3.0f, 0, true},    // the band's maximum is inclusive
      {0.5f, 0, false},  {3.5f, 0, false},   // its minimum is exclusive; beyond the maximum
      {1.0f, 35, true},  {1.0f, 40, false},  // within the attack angle of 35°, and beyond it
  };
  for (const Case& c : cases) {
    Enemy enemy = Facing(c.Distance, c.Degrees);
    const EnemyAttackAction attack = Attack("swing", 3, 0.5f, 3.0f);
    enemy.Stance->EnemyAttacks = {&attack};
    enemy.Stance->GetNewAttack(*enemy.Manager);
    EXPECT_EQ(enemy.Attack->CurrentAttack != nullptr, c.Chosen) << c.Distance << " blocks at " << c.Degrees << "°";
    // Each case puts its enemy at the same point, so this one is removed and a frame is run before
    // the next is made.
    GameObject::Destroy(*enemy.Object);
    Step();
  }
}

TEST_F(EnemyCombatTest, WithNoAttackThatFitsTheEnemyKeepsCirclingAndLooksAgainEveryFrame) {
  Enemy enemy = Facing(1.0f, 90.0f);  // beside it: no attack angle fits
  const EnemyAttackAction attack = Attack("swing", 3);
  enemy.Stance->EnemyAttacks = {&attack};
  enemy.Manager->CurrentState = enemy.Stance;
  enemy.Manager->RotationSpeed = 0.0f;  // it does not turn towards the target meanwhile
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    ASSERT_EQ(enemy.Manager->CurrentState, enemy.Stance);
    ASSERT_EQ(enemy.Attack->CurrentAttack, nullptr);
  }
  EXPECT_NE(enemy.Animation->Animator->GetFloat("Vertical"), 0.0f) << "circling: forward";
  EXPECT_NE(enemy.Animation->Animator->GetFloat("Horizontal"), 0.0f) << "circling: sideways";
  // The distance stays at 1 and only the angle goes from 90° to 0°, so the angle alone accounts
  // for the attack now being chosen. One frame is enough for it.
  enemy.Manager->CurrentTarget->GetTransform().SetPosition({0, 1, 1});  // now in front
  Step();
  EXPECT_EQ(enemy.Attack->CurrentAttack, &attack);
}

TEST_F(EnemyCombatTest, ComboLikelihoodDecidesWhetherTheFollowUpComes) {
  struct Case {
    bool Allowed;
    float Likelihood;
    bool WithFollowUp;
    int ChainsOutOf200;  // -1: some but not all
  } cases[] = {
      {true, 100, true, 200},   // always chains to the follow-up
      {true, 0, true, 0},       // never: 0 % is none at all
      {false, 100, true, 0},    // combos not allowed
      {true, 50, true, -1},
  };
  for (const Case& c : cases) {
    Enemy enemy = Facing(1.0f);
    enemy.Manager->AllowAIToPerformCombos = c.Allowed;
    enemy.Manager->ComboLikelyHood = c.Likelihood;
    EnemyAttackAction first = Attack("first", 1), follow = Attack("follow", 1);
    if (c.WithFollowUp) first.ComboAction = &follow;
    int chains = 0;
    for (int i = 0; i < 200; ++i) {
      // Both fields are set again for every roll, because a chain leaves the follow-up in
      // CurrentAttack and the next roll must start from the first attack.
      enemy.Attack->CurrentAttack = &first;
      enemy.Attack->HasPerformedAttack = false;
      enemy.Attack->Tick(*enemy.Manager, *enemy.Stats, *enemy.Animation);
      const bool chained = enemy.Attack->CurrentAttack == &follow;
      if (chained) {
        EXPECT_TRUE(enemy.Attack->WillDoComboOnNextAttack());
        ++chains;
      } else {
        // A roll that fails, or combos that are not allowed, leave the attack in place. That
        // differs from a roll that succeeds with no follow-up to go to, which clears it.
        EXPECT_EQ(enemy.Attack->CurrentAttack, &first);
      }
    }
    if (c.ChainsOutOf200 >= 0) {
      EXPECT_EQ(chains, c.ChainsOutOf200) << c.Likelihood << " %";
    } else {
      // At 50 %, 200 equal results in a row have odds of about 1 in 2^199, so a count of 0 or 200
      // would mean that the likelihood is not being used.
      EXPECT_TRUE(chains > 0 && chains < 200) << chains;
    }
    GameObject::Destroy(*enemy.Object);
    Step();
  }
}

TEST_F(EnemyCombatTest, AComboRollWithoutAFollowUpClearsTheAttackSoANewOneIsChosen) {
  Enemy enemy = Facing(1.0f);
  enemy.Manager->AllowAIToPerformCombos = true;
  // Makes the roll certain to succeed, so the missing ComboAction alone decides the outcome.
  enemy.Manager->ComboLikelyHood = 100;
  const EnemyAttackAction only = Attack("only", 1);
  enemy.Attack->CurrentAttack = &only;
  EXPECT_EQ(enemy.Attack->Tick(*enemy.Manager, *enemy.Stats, *enemy.Animation), enemy.Rotate);
  EXPECT_EQ(enemy.Attack->CurrentAttack, nullptr);
  EXPECT_FALSE(enemy.Attack->WillDoComboOnNextAttack());
  // The recovery time comes from the attack just made, although CurrentAttack is already null by
  // now, so it has to be taken before the attack is cleared.
  EXPECT_FLOAT_EQ(enemy.Manager->CurrentRecoveryTime, only.RecoveryTime);
}

TEST_F(EnemyCombatTest, AfterAnAttackATargetWellOffTheEnemysForwardTurnsItsBody) {
  // The limit is 45° to either side and belongs to the turning range, which is why 44 and 45 stand
  // next to each other with different results.
  struct Case {
    float Degrees;
    bool Turns;
  } cases[] = {
      {-60, true}, {60, true}, {-30, false}, {30, false}, {44, false},
      {45, true}, {-100.5f, true}, {100.5f, true}, {170, true},
  };
  for (const Case& c : cases) {
    Enemy enemy = Facing(1.2f, c.Degrees);
    // The next state is the stance whether or not the body turns.
    EXPECT_EQ(enemy.Rotate->Tick(*enemy.Manager, *enemy.Stats, *enemy.Animation), enemy.Stance);
    Step(1, 0.02);  // the physics step carries out the body's turn
    // Brings the yaw from 0..360 into a signed range: 300° becomes -60°, which can be compared
    // with the sign of the case's degrees.
    const float yaw = Mathf::DeltaAngle(0.0f, enemy.Object->GetTransform().EulerAngles().y);
    if (c.Turns) {
      // The product is positive only if both have the same sign, that is, if the body turned to
      // the target's side.
      EXPECT_GT(yaw * c.Degrees, 0.0f) << c.Degrees << "°: turned towards the target";
      EXPECT_LT(std::fabs(yaw), std::fabs(c.Degrees)) << c.Degrees << "°: smoothly, not at once";
    } else {
      EXPECT_EQ(yaw, 0.0f) << c.Degrees << "°";
    }
    GameObject::Destroy(*enemy.Object);
    Step();
  }
}

TEST_F(EnemyCombatTest, TheSignedAngleIsPositiveToTheEnemysLeft) {
  // Degrees passed to At grow to the right and the signed angle grows to the left, so a target at
  // -60 reads as 60.
  EXPECT_NEAR(RotateTowardsTargetState::ViewableAngle(At({}, -60, 1), Vector3::Forward()), 60.0f, 0.01f);
  EXPECT_NEAR(RotateTowardsTargetState::ViewableAngle(At({}, 60, 1), Vector3::Forward()), -60.0f, 0.01f);
}

}  // namespace
}  // namespace Stonemere
