#pragma once

namespace Stonemere {

class Camera;
class EnemySpawner;
class GameObject;
class PlayerActions;
class Scene;
class VoxelWorld;

// The world scene's enemies, on the world's navigation mesh: the spawner with the kinds and
// rules of content/enemies.json, each enemy's objects (body, states, animated voxel model,
// health bar on its own canvas, placed where `camera` shows the enemy), living around `player`;
// an enemy's blow pushes the player (its rigid body) back with a sound. Null when the content
// does not load (the error is logged; the world plays without enemies).
EnemySpawner* BuildEnemies(Scene& scene, VoxelWorld& world, GameObject& player, Camera* camera);

// The player's mining swing damages an enemy it strikes (one in reach, no block before it),
// as much as the enemies' content says.
void ConnectPlayerStrike(PlayerActions& player, const EnemySpawner& spawner, VoxelWorld& world);

}  // namespace Stonemere
