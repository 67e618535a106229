/*
 * Zeroes the movement values, measures how far the target lies off the enemy's forward and, from
 * 45 degrees up, turns the body by one smoothed step of yaw. It stays in this state without a
 * target or during an interacting animation; otherwise a single tick leads back to the combat
 * stance.
 */
#include "enemies/RotateTowardsTargetState.h"

#include <cmath>

#include "enemies/CharacterStats.h"
#include "enemies/CombatStanceState.h"
#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTurning.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace Stonemere {

float RotateTowardsTargetState::ViewableAngle(Vector3 toTarget, Vector3 forward) {
  const float angle = Vector3::Angle(toTarget, forward);
  // The angle itself has no sign; the cross product supplies it. A target at (1, 0, 0) against
  // forward (0, 0, 1) gives a y of -1, so the result is -90.
  return Vector3::Dot(Vector3::Cross(toTarget, forward), Vector3::Up()) < 0.0f ? -angle : angle;
}

State* RotateTowardsTargetState::Tick(EnemyManager& enemyManager, EnemyStats&, EnemyAnimatorManager& enemyAnimatorManager) {
  if (Animator* animator = enemyAnimatorManager.Animator) {
    animator->SetFloat("Vertical", 0.0f);
    animator->SetFloat("Horizontal", 0.0f);
  }
  if (!enemyManager.CurrentTarget) return this;
  const Vector3 target = enemyManager.CurrentTarget->GetTransform().Position();
  const Vector3 toTarget = target - enemyManager.GetTransform().Position();
  const float angle = ViewableAngle(toTarget, enemyManager.GetTransform().Forward());
  if (enemyManager.IsInteracting) return this;
  const float targetYaw = EnemyTurning::PureYaw(target - GetTransform().Position()).EulerAngles().y;
  // _tmpRotationVelocity carries the turning speed from one call to the next, so it has to be a
  // member rather than a local.
  const float yaw = Mathf::SmoothDampAngle(GetTransform().EulerAngles().y, targetYaw, _tmpRotationVelocity,
                                           _rotationSmoothTime, Mathf::Infinity, Time::FixedDeltaTime());
  // Anything 45 degrees or more off turns the body; within that the enemy keeps its facing.
  if (std::fabs(angle) >= 45.0f) {
    const Quaternion turned = Quaternion::Euler(0.0f, yaw, 0.0f);
    if (enemyManager.EnemyRigidbody) enemyManager.EnemyRigidbody->MoveRotation(turned);
    else enemyManager.GetTransform().SetRotation(turned);
  }
  return CombatStanceState;
}

}  // namespace Stonemere
