#pragma once
#include <cstdint>

#include "enemies/State.h"
#include "platform/physics/Physics.h"

namespace Stonemere {

class PursueTargetState;

// Lies in wait and wakes only for a character that comes close and into view.
class AmbushState : public State {
 public:
  bool IsSleeping = true;
  float DetectionRadius = 2.0f;
  std::uint32_t DetectionLayer = Physics::AllLayers;
  Stonemere::PursueTargetState* PursueTargetState = nullptr;

  State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) override;
};

}  // namespace Stonemere
