#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class Collider;
class EnemyAnimatorManager;
class EnemyManager;

// The enemy's two colliders: the body it is hit by and the blocker that keeps the player out of
// it; the blocker never collides with its own body.
class EnemyLocomotion : public Component {
 public:
  Collider* CharacterCollider = nullptr;          // authored
  Collider* CharacterCollisionBlocker = nullptr;  // authored

  void Awake() override;

 private:
  EnemyManager* _enemyManager = nullptr;
  EnemyAnimatorManager* _enemyAnimatorManager = nullptr;
};

}  // namespace Stonemere
