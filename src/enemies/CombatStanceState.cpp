/*
 * Keeps an enemy moving around its target until an attack can start. With a target set, a tick
 * feeds the circling values to the animator, re-arms AttackState and then, unless the enemy is
 * interacting or the target is out of range, turns the enemy and either hands over to AttackState
 * or looks for an attack. The choice travels through AttackState's CurrentAttack, so an attack
 * picked in one tick starts in a later one, once the recovery time has run out.
 */
#include "enemies/CombatStanceState.h"

#include "enemies/AttackState.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyAttackAction.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTurning.h"
#include "enemies/PursueTargetState.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Stonemere {

State* CombatStanceState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
  if (!enemyManager.CurrentTarget) return this;
  Animator* animator = enemyAnimatorManager.Animator;
  const float delta = Time::DeltaTime();
  if (animator) {
    animator->SetFloat("Vertical", _verticalMovementValue, 0.2f, delta);
    animator->SetFloat("Horizontal", _horizontalMovementValue, 0.2f, delta);
  }
  // Cleared before the interacting check, so AttackState is ready to strike again even if this
  // tick ends early.
  if (AttackState) AttackState->HasPerformedAttack = false;
  if (enemyManager.IsInteracting) {
    if (animator) {
      animator->SetFloat("Vertical", 0.0f);
      animator->SetFloat("Horizontal", 0.0f);
    }
    return this;
  }
  const float distance =
      (enemyManager.CurrentTarget->GetTransform().Position() - enemyManager.GetTransform().Position()).Magnitude();
  if (distance > enemyManager.MaximumAggroRadius) return PursueTargetState;
  if (!_randomDestinationSet) DecideCirclingAction(enemyManager);
  HandleRotateTowardsTarget(enemyManager);
  if (enemyManager.CurrentRecoveryTime <= 0.0f && AttackState && AttackState->CurrentAttack) {
    // Makes the next stay in this state draw a new circling side.
    _randomDestinationSet = false;
    return AttackState;
  }
  GetNewAttack(enemyManager);
  return this;
}

void CombatStanceState::DecideCirclingAction(EnemyManager& enemyManager) {
  _randomDestinationSet = true;
  _verticalMovementValue = 0.5f;
  // The upper bound is exclusive, so the draw is -1 or 0 and both sides are equally likely.
  _horizontalMovementValue = enemyManager.RandomRange(-1, 1) == 0 ? 0.5f : -0.5f;
}

void CombatStanceState::HandleRotateTowardsTarget(EnemyManager& enemyManager) {
  Transform& enemy = enemyManager.GetTransform();
  const Vector3 toTarget = enemyManager.CurrentTarget->GetTransform().Position() - GetTransform().Position();
  const float t = enemyManager.RotationSpeed * Time::DeltaTime();
  if (enemyManager.IsPreformingAction) {
    const Vector3 direction = EnemyTurning::Flattened(toTarget, GetTransform().Forward());
    enemy.SetRotation(Quaternion::Slerp(GetTransform().Rotation(), Quaternion::LookRotation(direction), t));
  } else {
    const Vector3 toTargetFromEnemy = enemyManager.CurrentTarget->GetTransform().Position() - enemy.Position();
    enemy.SetRotation(Quaternion::Slerp(enemy.Rotation(), EnemyTurning::PureYaw(toTargetFromEnemy), t));
  }
}

bool CombatStanceState::IsEligible(const EnemyAttackAction& attack, float distance, float angle) const {
  // With the near limit exclusive and the far one inclusive, ranges 0 to 2 and 2 to 4 never
  // overlap: at exactly 2 only the first fits.
  return distance > attack.MinimumDistanceNeededToAttack && distance <= attack.MaximumDistanceNeededToAttack &&
         angle >= attack.MinimumAttackAngle && angle <= attack.MaximumAttackAngle;
}

void CombatStanceState::GetNewAttack(EnemyManager& enemyManager) {
  // An attack already stored, such as a combo follow-up AttackState has yet to play, is kept.
  if (!AttackState || AttackState->CurrentAttack || !enemyManager.CurrentTarget) return;
  const Vector3 target = enemyManager.CurrentTarget->GetTransform().Position();
  const float angle = Vector3::Angle(target - GetTransform().Position(), GetTransform().Forward());
  const float distance = (target - enemyManager.GetTransform().Position()).Magnitude();
  int total = 0;
  for (const EnemyAttackAction* attack : EnemyAttacks)
    if (attack && IsEligible(*attack, distance, angle)) total += attack->AttackScore;
  if (total <= 0) return;
  // Each fitting attack owns as many numbers as its score. Scores 3 and 5 give a total of 8 and
  // picks 0 to 7: 0 to 2 take the first, 3 to 7 the second, and a score of 0 is never taken.
  const int pick = enemyManager.RandomRange(0, total);
  int running = 0;
  for (const EnemyAttackAction* attack : EnemyAttacks) {
    if (!attack || !IsEligible(*attack, distance, angle)) continue;
    running += attack->AttackScore;
    if (running > pick) {
      AttackState->CurrentAttack = attack;
      return;
    }
  }
}

}  // namespace Stonemere
