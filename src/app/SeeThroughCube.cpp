/*
 * Makes a hidden single-voxel model whose tint supplies the see-through look.
 */
#include "app/SeeThroughCube.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

GameObject& BuildSeeThroughCube(Scene& scene, VoxelWorld& world, const char* name, const char* block, Color tint) {
  GameObject& object = scene.CreateObject(name);
  VoxelModelRenderer& cube = object.AddComponent<VoxelModelRenderer>();
  Voxel voxel;
  // Any lookup result below 1 becomes type 1, so the cube always has a block type.
  voxel.Type = std::uint16_t(std::max(1, world.BlockTypes().Find(block)));
  voxel.Opacity = 15;
  cube.SetVoxels({1, 1, 1}, {voxel});
  // Half a cell back on each axis centres the cube on its object.
  cube.Pivot = {-0.5f, -0.5f, -0.5f};
  cube.Tint = tint;
  object.SetActive(false);
  return object;
}

}  // namespace Stonemere
