#pragma once
#include <string>

#include "enemies/EnemyAction.h"

namespace Stonemere {

// One attack an enemy may choose: where the target must be for it, how likely it is among the
// others that fit, the pause after it and the attack that may follow it as a combo.
struct EnemyAttackAction : EnemyAction {
  const EnemyAttackAction* ComboAction = nullptr;
  std::string Animation;      // the model's animation state it plays
  int AttackScore = 3;        // weight in the random choice
  float RecoveryTime = 2.0f;  // seconds before the next attack may start
  float MaximumAttackAngle = 35.0f, MinimumAttackAngle = -35.0f;  // degrees off the forward
  float MinimumDistanceNeededToAttack = 0.0f;  // exclusive
  float MaximumDistanceNeededToAttack = 3.0f;  // inclusive
  float PushSpeed = 6.0f;      // blocks per second the blow pushes its target back with
};

}  // namespace Stonemere
