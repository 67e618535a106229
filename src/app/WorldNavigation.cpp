/*
 * Adds a navigation mesh to the world's object and limits it to the terrain's chunk rows; without
 * a terrain generator the mesh keeps its default rows.
 */
#include "app/WorldNavigation.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/TerrainGeneratorBase.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

NavigationMesh& BuildWorldNavigation(GameObject& worldObject, VoxelWorld& world) {
  NavigationMesh& mesh = worldObject.AddComponent<NavigationMesh>();
  if (const TerrainGeneratorBase* terrain = world.TerrainGenerator()) {
    // The same rows the world streams chunks in.
    mesh.Settings.MinChunkY = int(std::floor(terrain->minHeight / float(Chunk::Size)));
    // Floored before the cast, which alone would round towards zero: -0.5 must give row -1, not 0.
    mesh.Settings.MaxChunkY = int(std::floor(terrain->maxHeight / float(Chunk::Size)));
  }
  mesh.SetWorld(&world);
  return mesh;
}

}  // namespace Stonemere
