/*
 * Keeps an enemy in this state until a target turns up within its detection radius, then stores
 * that target in the manager and hands over to pursuit.
 */
#include "enemies/AmbushState.h"

#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyManager.h"
#include "enemies/PursueTargetState.h"
#include "enemies/TargetDetection.h"
#include "platform/anim/Animator.h"

namespace Stonemere {

State* AmbushState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
  Animator* animator = enemyAnimatorManager.Animator;
  if (IsSleeping && !enemyManager.IsInteracting && animator) animator->ApplyRootMotion = true;
  if (CharacterStats* target = TargetDetection::Find(enemyManager, enemyManager, DetectionRadius, DetectionLayer)) {
    enemyManager.CurrentTarget = target;
    IsSleeping = false;
    if (animator) animator->ApplyRootMotion = true;
  }
  // A target stored earlier or from elsewhere also ends the ambush, even when this tick's search
  // found none.
  if (enemyManager.CurrentTarget) return PursueTargetState;
  return this;
}

}  // namespace Stonemere
