/*
 * Gathers the colliders in a sphere about the looker and keeps those whose character stats lie
 * inside the enemy's view cone. There is no early exit, so the order of the overlap results
 * decides between several, not their distance.
 */
#include "enemies/TargetDetection.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemyManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Stonemere {

bool TargetDetection::InViewCone(const EnemyManager& enemy, Vector3 toTarget, Vector3 forward) {
  const float angle = Vector3::Angle(toTarget, forward);
  // The angle runs from 0 to 180 with no sign: under limits of -50 and 50, a target 30 degrees to
  // either side passes and one at 60 fails.
  return angle > enemy.MinimumDetectionAngle && angle < enemy.MaximumDetectionAngle;
}

CharacterStats* TargetDetection::Find(const Component& looker, const EnemyManager& enemy, float radius,
                                      std::uint32_t layerMask) {
  const Transform& eye = looker.GetTransform();
  CharacterStats* found = nullptr;
  for (Collider* collider : looker.GetScene().GetEngine().Physics().OverlapSphere(eye.Position(), radius, layerMask)) {
    CharacterStats* stats = collider->GetGameObject().GetComponent<CharacterStats>();
    // An enemy never takes itself for a target, whatever layers its body is on.
    if (!stats || &stats->GetGameObject() == &enemy.GetGameObject()) continue;
    if (InViewCone(enemy, stats->GetTransform().Position() - eye.Position(), eye.Forward())) found = stats;
  }
  return found;
}

}  // namespace Stonemere
