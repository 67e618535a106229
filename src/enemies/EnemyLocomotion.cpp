/*
 * On waking, looks up the enemy's manager and animator manager and tells the physics world to
 * ignore collisions between the body and its blocker.
 */
#include "enemies/EnemyLocomotion.h"

#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace Stonemere {

void EnemyLocomotion::Awake() {
  _enemyManager = GetGameObject().GetComponent<EnemyManager>();
  _enemyAnimatorManager = GetGameObject().GetComponentInChildren<EnemyAnimatorManager>();
  // Either collider may be unset; the pair is then left alone.
  if (CharacterCollider && CharacterCollisionBlocker)
    GetScene().GetEngine().Physics().IgnoreCollision(*CharacterCollider, *CharacterCollisionBlocker);
}

}  // namespace Stonemere
