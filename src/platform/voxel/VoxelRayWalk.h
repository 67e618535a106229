#pragma once
#include <functional>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/VoxelHit.h"

namespace Stonemere {

class BlockTypeList;
class Chunk;

// Exact grid traversal of a ray through the voxel cells. It asks for a chunk only when the
// ray enters one, and reads the voxels straight from it.
class VoxelRayWalk {
 public:
  // The chunk at a chunk coordinate, or null for a missing one.
  using ChunkLookup = std::function<Chunk*(Vector3Int chunkCoord)>;

  explicit VoxelRayWalk(const BlockTypeList& blockTypes) : _blockTypes(blockTypes) {}

  // Walks from origin along dir (unit length) up to reach. A voxel stops the ray when it is
  // not empty or a hole, its opacity is at least minOpacity and its block's layer is in
  // layerMask; hit then describes it. False when nothing stops the ray.
  bool Cast(Vector3d origin, Vector3d dir, double reach, int minOpacity, int layerMask, const ChunkLookup& chunkAt,
            VoxelHit& hit) const;

 private:
  const BlockTypeList& _blockTypes;
};

}  // namespace Stonemere
