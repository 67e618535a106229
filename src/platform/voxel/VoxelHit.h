#pragma once
#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"

namespace Stonemere {

class Chunk;
struct BlockType;

// Which colliders besides voxels a ray cast may stop at.
enum class ColliderFilter : std::uint8_t { AnyCollider, IgnorePlayer };

// Result of a ray cast against the voxels. Positions are world coordinates.
struct VoxelHit {
  Chunk* HitChunk = nullptr;
  int VoxelIndex = -1;          // index inside HitChunk, -1 when nothing was hit
  Vector3Int Cell;              // world cell of the hit voxel
  Vector3d VoxelPosition;       // the voxel's position: its centre, which placement and height tests compare against
  Vector3d VoxelCenter;         // same point, under its other name
  Vector3 Normal;               // outward normal of the face the ray entered; zero when the ray started inside
  Vector3d Point;               // where the ray met the face
  float Distance = 0.0f;        // from the ray origin to Point
  const BlockType* Type = nullptr;

  bool IsHit() const { return VoxelIndex >= 0; }
};

}  // namespace Stonemere
