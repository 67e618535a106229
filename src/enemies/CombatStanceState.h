#pragma once
#include <vector>

#include "enemies/State.h"

namespace Stonemere {

class AttackState;
class PursueTargetState;
struct EnemyAttackAction;

// Circles the target at fighting distance, facing it, and picks the next attack from those
// the target's distance and angle allow, weighted by their scores.
class CombatStanceState : public State {
 public:
  Stonemere::AttackState* AttackState = nullptr;
  std::vector<const EnemyAttackAction*> EnemyAttacks;
  Stonemere::PursueTargetState* PursueTargetState = nullptr;

  State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
  // Sets the attack state's next attack, unless one is set or none fits where the target is.
  void GetNewAttack(EnemyManager& enemyManager);

 private:
  void DecideCirclingAction(EnemyManager& enemyManager);
  void HandleRotateTowardsTarget(EnemyManager& enemyManager);
  bool IsEligible(const EnemyAttackAction& attack, float distance, float angle) const;

  bool _randomDestinationSet = false;
  float _verticalMovementValue = 0.0f;
  float _horizontalMovementValue = 0.0f;
};

}  // namespace Stonemere
