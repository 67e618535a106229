#pragma once
#include "enemies/State.h"

namespace Stonemere {

class CombatStanceState;
class PursueTargetState;
class RotateTowardsTargetState;
struct EnemyAttackAction;

// Carries out the chosen attack: plays it, starts the recovery pause and rolls whether its
// follow-up comes as a combo.
class AttackState : public State {
 public:
  Stonemere::RotateTowardsTargetState* RotateTowardsTargetState = nullptr;
  Stonemere::CombatStanceState* CombatStanceState = nullptr;
  Stonemere::PursueTargetState* PursueTargetState = nullptr;
  const EnemyAttackAction* CurrentAttack = nullptr;
  bool HasPerformedAttack = false;

  State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
  bool WillDoComboOnNextAttack() const { return _willDoComboOnNextAttack; }

 private:
  void RotateTowardsTargetWhilstAttacking(EnemyManager& enemyManager);
  void AttackTarget(EnemyManager& enemyManager, EnemyAnimatorManager& enemyAnimatorManager);
  void AttackTargetWithCombo(EnemyManager& enemyManager, EnemyAnimatorManager& enemyAnimatorManager);
  void RollForComboChance(EnemyManager& enemyManager);

  bool _willDoComboOnNextAttack = false;
};

}  // namespace Stonemere
