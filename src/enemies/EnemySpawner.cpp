/*
 * Each frame clears away enemies that are due to go, then counts down to the next placement; when
 * that falls due below the population limit, a kind is drawn by weight and random columns in a
 * ring around the player are tried. SpawnAt hands the chosen spot to the SpawnEnemy callback and
 * records the result in _enemies, the list that the limit and the removals work from. Callers deal
 * in scene coordinates; FindGround converts to world coordinates for the voxel queries and back
 * again for the feet.
 */
#include "enemies/EnemySpawner.h"

#include <cmath>

#include "enemies/EnemyContent.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyStats.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {

constexpr int HeadroomCells = 2;    // an enemy needs two open cells above the ground
constexpr float OpenSkyAbove = 24;  // anything solid this far over the ground is a roof or a tree

}  // namespace

std::vector<EnemyManager*> EnemySpawner::Enemies() const {
  std::vector<EnemyManager*> enemies;
  for (const Living& living : _enemies) enemies.push_back(living.Enemy);
  return enemies;
}

void EnemySpawner::Update() {
  if (!Content || !Player) return;
  RemoveGone();
  _untilNext -= Time::DeltaTime();
  if (_untilNext > 0.0f) return;
  // The timer restarts before the limit and the ground are looked at, so a full population or a
  // failed search also waits a whole interval.
  _untilNext = Content->Spawn.IntervalSeconds;
  if (int(_enemies.size()) < Content->Spawn.MaximumEnemies) TrySpawn();
}

void EnemySpawner::RemoveGone() {
  const EnemySpawnRules& rules = Content->Spawn;
  const Vector3 player = Player->Position();
  // The index advances only past an enemy that is kept: erasing moves the next one into the same
  // place.
  for (std::size_t i = 0; i < _enemies.size();) {
    Living& living = _enemies[i];
    EnemyManager& enemy = *living.Enemy;
    const EnemyStats* stats = enemy.Stats();
    if (stats && stats->IsDead) living.DeadFor += Time::DeltaTime();
    const bool farBehind = (enemy.GetTransform().Position() - player).Magnitude() > rules.DespawnDistance;
    if (!farBehind && living.DeadFor <= rules.CorpseSeconds) {
      ++i;
      continue;
    }
    // The listener runs while the enemy still exists; its pointer leaves the list straight after
    // the destroy call.
    if (RemovingEnemy) RemovingEnemy(enemy);
    GameObject::Destroy(enemy.GetGameObject());
    _enemies.erase(_enemies.begin() + std::ptrdiff_t(i));
  }
}

bool EnemySpawner::FindGround(Vector3 scenePosition, Vector3& feet) const {
  if (!World) return false;
  const Vector3d column = FloatingOrigin::SceneToWorld(scenePosition);
  const float ground = World->GetTerrainHeight(column, false);
  // Water over the ground: the lake or sea the generator fills there.
  if (World->GetTerrainHeight(column, true) > ground) return false;
  // Half a unit under the surface falls inside the top block: ground at 12 is sampled at 11.5.
  const Vector3Int below = VoxelWorld::CellOf({column.x, double(ground) - 0.5, column.z});
  if (!World->IsLoaded(below) || !World->IsSolid(below)) return false;
  for (int up = 1; up <= HeadroomCells; ++up) {
    const Vector3Int cell{below.x, below.y + up, below.z};
    if (!World->IsLoaded(cell) || World->IsSolid(cell) || World->GetVoxel(cell).WaterLevel > 0) return false;
  }
  // A building or a tree over the column: the highest solid voxel is not the ground.
  if (World->GetTopMostHeight(column, ground + OpenSkyAbove) != ground) return false;
  // The feet go to the middle of the cell: x 7.3 becomes 7.5 and -2.3 becomes -2.5.
  feet = FloatingOrigin::WorldToScene({std::floor(column.x) + 0.5, double(ground), std::floor(column.z) + 0.5});
  return true;
}

const EnemyKind* EnemySpawner::PickKind() {
  int total = 0;
  for (const EnemyKind& kind : Content->Kinds) total += kind.SpawnWeight;
  if (total <= 0) return nullptr;
  // With weights 3 and 1 the draw is 0 to 3: 0, 1 and 2 take the first kind, while 3 has 3
  // subtracted and takes the second.
  int pick = std::uniform_int_distribution<int>(0, total - 1)(_random);
  for (const EnemyKind& kind : Content->Kinds) {
    if (pick < kind.SpawnWeight) return &kind;
    pick -= kind.SpawnWeight;
  }
  return nullptr;
}

void EnemySpawner::TrySpawn() {
  const EnemyKind* kind = PickKind();
  if (!kind) return;
  const EnemySpawnRules& rules = Content->Spawn;
  std::uniform_real_distribution<float> turn(0.0f, 360.0f), reach(rules.MinimumDistance, rules.MaximumDistance);
  for (int attempt = 0; attempt < rules.Attempts; ++attempt) {
    const float angle = turn(_random) * Mathf::Deg2Rad, distance = reach(_random);
    const Vector3 around = Player->Position() + Vector3{std::sin(angle), 0.0f, std::cos(angle)} * distance;
    Vector3 feet;
    if (FindGround(around, feet) && SpawnAt(*kind, feet)) return;
  }
}

EnemyManager* EnemySpawner::SpawnAt(const EnemyKind& kind, Vector3 feet) {
  if (!SpawnEnemy) return nullptr;
  Vector3 toPlayer = Player ? Player->Position() - feet : Vector3::Forward();
  // Yaw is measured from +z towards +x, hence x before z: a player due +x gives 90 degrees.
  const float yaw = std::atan2(toPlayer.x, toPlayer.z) * Mathf::Rad2Deg;
  EnemyManager* enemy = SpawnEnemy(kind, feet, yaw);
  if (enemy) _enemies.push_back({enemy, 0.0f});
  return enemy;
}

EnemyManager* EnemySpawner::SpawnInFront(const EnemyKind& kind, float distance) {
  if (!Player) return nullptr;
  Vector3 forward = Player->Forward();
  forward.y = 0.0f;
  // A player looking straight up or down has no horizontal forward left to normalise, so a fixed
  // direction stands in.
  forward = forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : Vector3::Forward();
  Vector3 feet;
  if (!FindGround(Player->Position() + forward * distance, feet)) return nullptr;
  return SpawnAt(kind, feet);
}

}  // namespace Stonemere
