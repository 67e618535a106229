#pragma once
#include <functional>
#include <random>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

class EnemyContent;
class EnemyManager;
class VoxelWorld;
struct EnemyKind;

// Keeps a few enemies living around the player: now and then one is placed on open dry ground
// at a distance from the player, and enemies left far behind or dead for a while are taken away.
class EnemySpawner : public Component {
 public:
  VoxelWorld* World = nullptr;            // authored
  Transform* Player = nullptr;            // authored: whom they live around
  const EnemyContent* Content = nullptr;  // authored: the kinds and the spawn rules
  // Makes an enemy of a kind standing at a point (scene coordinates) facing a yaw (degrees).
  std::function<EnemyManager*(const EnemyKind& kind, Vector3 feet, float yaw)> SpawnEnemy;
  // Told just before an enemy is taken away, for what was made with it.
  std::function<void(EnemyManager& enemy)> RemovingEnemy;

  void Update() override;
  void OnDestroy() override { _enemies.clear(); }

  // Where an enemy may stand on the column under a point: the top of dry, open ground that
  // nothing was built on (no water, no building, no tree over it), in loaded land.
  bool FindGround(Vector3 scenePosition, Vector3& feet) const;
  // One enemy of a kind on the ground about `distance` in front of the player, facing it.
  EnemyManager* SpawnInFront(const EnemyKind& kind, float distance);
  // One enemy of a kind standing at a point, facing the player; kept and taken away like the rest.
  EnemyManager* SpawnAt(const EnemyKind& kind, Vector3 feet);
  std::vector<EnemyManager*> Enemies() const;
  void SeedRandom(unsigned seed) { _random.seed(seed); }

 private:
  void RemoveGone();
  void TrySpawn();
  const EnemyKind* PickKind();

  struct Living {
    EnemyManager* Enemy;
    float DeadFor;  // seconds since it died
  };
  std::vector<Living> _enemies;
  float _untilNext = 0.0f;
  std::mt19937 _random{std::random_device{}()};
};

}  // namespace Stonemere
