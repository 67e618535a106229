#pragma once
#include "enemies/State.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

class CombatStanceState;

// After an attack: turns the enemy's body round to a target that has moved well off its
// forward, then goes back to the combat stance.
class RotateTowardsTargetState : public State {
 public:
  Stonemere::CombatStanceState* CombatStanceState = nullptr;

  State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
  // The signed angle (degrees) from the enemy's forward to a direction, positive to its left (in the game's left-handed axes).
  static float ViewableAngle(Vector3 toTarget, Vector3 forward);

 private:
  float _rotationSmoothTime = 0.2f;
  float _tmpRotationVelocity = 0.0f;
};

}  // namespace Stonemere
