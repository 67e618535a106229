#include "enemies/EnemyAnimatorManager.h"

#include "enemies/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Stonemere {

void EnemyAnimatorManager::Awake() {
  Animator = GetGameObject().GetComponent<Stonemere::Animator>();
  EnemyManager = GetGameObject().GetComponentInParent<Stonemere::EnemyManager>();
}

void EnemyAnimatorManager::OnAnimatorMove() {
  if (!EnemyManager || !Animator) return;
  Transform& enemy = EnemyManager->GetTransform();
  // The clips that move the enemy (circling, lunges) carry root motion; it slides the enemy over
  // the ground, and the navigation mesh keeps it on the ground.
  Vector3 step = enemy.Rotation() * Animator->DeltaPosition();
  step.y = 0.0f;
  enemy.SetPosition(enemy.Position() + step);
  if (EnemyManager->IsRotatingWithRootMotion) enemy.SetRotation(enemy.Rotation() * Animator->DeltaRotation());
}

void EnemyAnimatorManager::OnAnimationEvent(const std::string& function) {
  if (function == "EnableCombo") EnableCombo();
  else if (function == "DisableCombo") DisableCombo();
  else if (function == "Hit" && EnemyManager) EnemyManager->LandAttack();
}

}  // namespace Stonemere
