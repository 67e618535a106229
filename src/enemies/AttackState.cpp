/*
 * Strikes with the attack that CombatStanceState stored in CurrentAttack. The first tick plays it
 * and rolls for a combo; on success the state stays current until the manager's CanDoCombo is set,
 * plays the follow-up and then leaves for RotateTowardsTargetState. A target beyond the aggro
 * radius sends it to pursuit instead. HasPerformedAttack stops a second strike and stays set until
 * CombatStanceState clears it.
 */
#include "enemies/AttackState.h"

#include "enemies/CharacterStats.h"
#include "enemies/CombatStanceState.h"
#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyAttackAction.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTurning.h"
#include "enemies/PursueTargetState.h"
#include "enemies/RotateTowardsTargetState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Stonemere {

State* AttackState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
  if (!enemyManager.CurrentTarget) return this;
  RotateTowardsTargetWhilstAttacking(enemyManager);
  const float distance =
      (enemyManager.CurrentTarget->GetTransform().Position() - enemyManager.GetTransform().Position()).Magnitude();
  if (distance > enemyManager.MaximumAggroRadius) return PursueTargetState;
  // Runs before the first strike below, so a follow-up rolled in this tick is played in a later
  // one at the earliest.
  if (_willDoComboOnNextAttack && enemyManager.CanDoCombo) AttackTargetWithCombo(enemyManager, enemyAnimatorManager);
  if (!HasPerformedAttack && CurrentAttack) {
    AttackTarget(enemyManager, enemyAnimatorManager);
    // Must follow AttackTarget, since the roll may replace or clear CurrentAttack.
    RollForComboChance(enemyManager);
  }
  if (_willDoComboOnNextAttack && HasPerformedAttack) return this;
  return RotateTowardsTargetState;
}

void AttackState::RotateTowardsTargetWhilstAttacking(EnemyManager& enemyManager) {
  if (!enemyManager.CanRotate || !enemyManager.IsInteracting) return;
  const Vector3 toTarget = enemyManager.CurrentTarget->GetTransform().Position() - GetTransform().Position();
  const Vector3 direction = EnemyTurning::Flattened(toTarget, GetTransform().Forward());
  // Speed over frame time is far above 1: the enemy faces its target at once while it strikes.
  const float delta = Time::DeltaTime();
  // A frame of zero length would divide by zero, so it gets the full turn directly.
  const float t = delta > 0.0f ? enemyManager.RotationSpeed / delta : 1.0f;
  enemyManager.GetTransform().SetRotation(Quaternion::Slerp(GetTransform().Rotation(), Quaternion::LookRotation(direction), t));
}

void AttackState::AttackTarget(EnemyManager& enemyManager, EnemyAnimatorManager& enemyAnimatorManager) {
  enemyAnimatorManager.PlayTargetAnimation(CurrentAttack->Animation, true);
  enemyManager.BeginAttack(*CurrentAttack);
  enemyManager.CurrentRecoveryTime = CurrentAttack->RecoveryTime;
  HasPerformedAttack = true;
}

void AttackState::AttackTargetWithCombo(EnemyManager& enemyManager, EnemyAnimatorManager& enemyAnimatorManager) {
  _willDoComboOnNextAttack = false;
  if (!CurrentAttack) return;
  enemyAnimatorManager.PlayTargetAnimation(CurrentAttack->Animation, true);
  enemyManager.BeginAttack(*CurrentAttack);
  enemyManager.CurrentRecoveryTime = CurrentAttack->RecoveryTime;
  // Leaves no attack set, so CombatStanceState is free to choose a new one.
  CurrentAttack = nullptr;
}

void AttackState::RollForComboChance(EnemyManager& enemyManager) {
  // Strictly below the likelihood: 0 % never chains and 100 % always does.
  const int roll = enemyManager.RandomRange(0, 100);
  // RandomRange(0, 100) gives 0 to 99: with a likelihood of 30, rolls 0 to 29 chain and 30 to 99
  // return here, leaving CurrentAttack as it was.
  if (!enemyManager.AllowAIToPerformCombos || float(roll) >= enemyManager.ComboLikelyHood) return;
  if (CurrentAttack->ComboAction) {
    _willDoComboOnNextAttack = true;
    CurrentAttack = CurrentAttack->ComboAction;
  } else {
    _willDoComboOnNextAttack = false;
    CurrentAttack = nullptr;
  }
}

}  // namespace Stonemere
