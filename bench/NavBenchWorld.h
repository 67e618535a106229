#pragma once
#include <memory>

#include "BenchWorld.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/navigation/NavigationMesh.h"

namespace Stonemere::Bench {

// Chunk rows -3 to 12: a column sixteen chunks high, generated terrain with its caves and water.
constexpr int NavMinRow = -3, NavMaxRow = 12;

inline void GenerateAround(VoxelWorld& world, Vector2Int column, int radius) {
  for (int dz = -radius; dz <= radius; ++dz)
    for (int dx = -radius; dx <= radius; ++dx)
      for (int y = NavMinRow; y <= NavMaxRow; ++y) world.GetOrCreateChunk({column.x + dx, y, column.y + dz});
}

// An engine on a clock the bench steps, the game's world generated three chunks around the
// origin, and its navigation mesh built over it: what moves on the mesh needs all three.
class NavBenchWorld {
 public:
  NavBenchWorld() : NavBenchWorld(std::make_unique<ManualClock>()) {}

  ManualClock& Time;
  Engine GameEngine;
  LoadedWorld Loaded;
  NavigationMesh& Mesh;

  Scene& ActiveScene() { return GameEngine.Scenes().ActiveScene(); }

 private:
  explicit NavBenchWorld(std::unique_ptr<ManualClock> clock)
      : Time(*clock), GameEngine(std::move(clock)), Mesh(BuildMesh()) {}

  NavigationMesh& BuildMesh() {
    GenerateAround(Loaded.World, {0, 0}, 3);
    NavigationMesh& mesh = ActiveScene().CreateObject("Navigation").AddComponent<NavigationMesh>();
    mesh.Settings.MinChunkY = NavMinRow;
    mesh.Settings.MaxChunkY = NavMaxRow;
    mesh.Settings.TileRadius = 2;
    mesh.SetWorld(&Loaded.World);
    mesh.SetCenterColumn({0, 0});
    mesh.FinishPendingTiles();
    return mesh;
  }
};

}  // namespace Stonemere::Bench
