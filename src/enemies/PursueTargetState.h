#pragma once
#include "enemies/State.h"

namespace Stonemere {

class CombatStanceState;
class RotateTowardsTargetState;

// Follows the target along the navigation mesh, facing where the path leads, until it is
// within fighting distance.
class PursueTargetState : public State {
 public:
  Stonemere::CombatStanceState* CombatStanceState = nullptr;
  Stonemere::RotateTowardsTargetState* RotateTowardsTargetState = nullptr;

  State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;

 private:
  void HandleRotateTowardsTarget(EnemyManager& enemyManager);
};

}  // namespace Stonemere
