#pragma once

namespace Stonemere {

class EnemySpawner;
class PlayerActions;
class Scene;
class VoxelWorld;

// The world scene's enemies, on the world's navigation mesh: the spawner with the kinds and
// rules of content/enemies.json, each enemy's objects (body, states, animated voxel model,
// health bar on its own canvas) and the blows both ways: the player's mining swing damages an
// enemy it strikes, and an enemy's blow pushes the player back with a sound.
// Null when the content does not load (the error is logged; the world plays without enemies).
EnemySpawner* BuildEnemies(Scene& scene, VoxelWorld& world, PlayerActions& player);

}  // namespace Stonemere
