/*
 * Turns the enemy along its navigation path, then drives the animator's "Vertical" value: towards
 * 1 to advance, towards 0 during an action. Once the target is within MaximumAggroRadius the
 * combat stance takes over.
 */
#include "enemies/PursueTargetState.h"

#include "enemies/CharacterStats.h"
#include "enemies/CombatStanceState.h"
#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTurning.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/NavigationAgent.h"

namespace Stonemere {

State* PursueTargetState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
  if (!enemyManager.CurrentTarget) return this;
  // Comes before the IsInteracting test, so the enemy goes on turning during an interacting
  // animation. The target check must stay above it, since the turn reads the target's position.
  HandleRotateTowardsTarget(enemyManager);
  if (enemyManager.IsInteracting) return this;
  Animator* animator = enemyAnimatorManager.Animator;
  const float delta = Time::DeltaTime();
  if (enemyManager.IsPreformingAction) {
    if (animator) animator->SetFloat("Vertical", 0.0f, 0.1f, delta);
    return this;
  }
  const Vector3 toTarget = enemyManager.CurrentTarget->GetTransform().Position() - enemyManager.GetTransform().Position();
  if (toTarget.Magnitude() > enemyManager.MaximumAggroRadius) {
    if (animator) animator->SetFloat("Vertical", 1.0f, 0.1f, delta);
    return this;
  }
  return CombatStanceState;
}

void PursueTargetState::HandleRotateTowardsTarget(EnemyManager& enemyManager) {
  Transform& enemy = enemyManager.GetTransform();
  Vector3 direction = enemy.Forward();
  if (NavigationAgent* agent = enemyManager.NavigationAgent) {
    // The enemy turns itself, smoothly, where the agent would snap round.
    agent->updateRotation = false;
    if (agent->IsActiveAndEnabled()) agent->SetDestination(enemyManager.CurrentTarget->GetTransform().Position());
    // With next to no desired velocity the present forward is kept, and the enemy holds its yaw.
    if (const Vector3 desired = agent->DesiredVelocity(); desired.SqrMagnitude() > 1e-12f) direction = desired.Normalized();
  }
  // The step is a fraction of the remaining turn: speed 15 over a 0.02 second frame covers 0.3 of
  // it.
  enemy.SetRotation(Quaternion::Slerp(enemy.Rotation(), EnemyTurning::PureYaw(direction),
                                      enemyManager.RotationSpeed * Time::DeltaTime()));
}

}  // namespace Stonemere
