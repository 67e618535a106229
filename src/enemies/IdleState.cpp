/*
 * Searches on every tick but keeps the present target when the search finds none, so a target set
 * earlier also starts the chase.
 */
#include "enemies/IdleState.h"

#include "enemies/EnemyManager.h"
#include "enemies/PursueTargetState.h"
#include "enemies/TargetDetection.h"

namespace Stonemere {

State* IdleState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager&) {
  if (CharacterStats* target = TargetDetection::Find(*this, enemyManager, enemyManager.DetectionRadius, DetectionLayer))
    enemyManager.CurrentTarget = target;
  if (enemyManager.CurrentTarget) return PursueTargetState;
  return this;
}

}  // namespace Stonemere
