#pragma once
#include <cstdint>

namespace Stonemere {

class CharacterStats;
class Component;
class EnemyManager;
struct Vector3;

// The sight both waiting states share: the last character on `layerMask` within `radius` of
// `looker`, inside the enemy's view cone about the looker's forward; null when none is.
class TargetDetection {
 public:
  static CharacterStats* Find(const Component& looker, const EnemyManager& enemy, float radius, std::uint32_t layerMask);
  // Whether a direction to a target lies inside the enemy's view cone about `forward`.
  static bool InViewCone(const EnemyManager& enemy, Vector3 toTarget, Vector3 forward);
};

}  // namespace Stonemere
