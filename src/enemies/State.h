#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class EnemyAnimatorManager;
class EnemyManager;
class EnemyStats;

// One state of an enemy's behaviour. Its object is the enemy or a child of it, so its position
// and forward are the enemy's.
class State : public Component {
 public:
  // One frame of the state; the state to run next (this one to stay).
  virtual State* Tick(EnemyManager& enemyManager, EnemyStats& enemyStats, EnemyAnimatorManager& enemyAnimatorManager) = 0;
};

}  // namespace Stonemere
