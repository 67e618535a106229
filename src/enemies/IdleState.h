#pragma once
#include <cstdint>

#include "enemies/State.h"
#include "platform/physics/Physics.h"

namespace Stonemere {

class PursueTargetState;

// Stands and looks out: a character inside the enemy's sight radius and view cone becomes its
// target, and the enemy gives chase.
class IdleState : public State {
 public:
  Stonemere::PursueTargetState* PursueTargetState = nullptr;
  std::uint32_t DetectionLayer = Physics::AllLayers;

  State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
};

}  // namespace Stonemere
