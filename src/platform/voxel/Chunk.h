#pragma once
#include <array>
#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/SharedVoxelBlock.h"
#include "platform/voxel/Voxel.h"
#include "platform/voxel/VoxelBlockPool.h"

namespace Stonemere {

// A 16 × 16 × 16 block of voxels centred on Position; chunk coordinates k cover the world
// cells [16k, 16k + 16) on each axis. Voxel index = y × 256 + z × 16 + x.
//
// Storage: a chunk whose voxels are all alike reads them from a shared block (VoxelBlockPool)
// and takes a block of its own on the first non-const access (At, Voxels). Reading through a
// const chunk never allocates; Compact gives the own block back once all voxels match again.
// A copy shares the block too (a snapshot for the save worker costs no voxel copy): whichever
// of the two writes first while both hold it copies it then.
class Chunk {
 public:
  static constexpr int Size = 16;
  static constexpr int Volume = Size * Size * Size;
  static constexpr int Layer = Size * Size;
  using VoxelArray = VoxelBlockPool::Block;
  static_assert(Volume == VoxelBlockPool::BlockVolume);

  // All air, without storage of its own.
  explicit Chunk(Vector3Int coord);
  Chunk(const Chunk& other);
  Chunk& operator=(const Chunk& other);
  ~Chunk();

  static constexpr int Index(int x, int y, int z) { return y * Layer + z * Size + x; }
  static constexpr bool InBounds(int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < Size && y < Size && z < Size;
  }

  Vector3Int Coord() const { return _coord; }
  // World position of the chunk's centre.
  Vector3d Position() const { return {_coord.x * 16.0 + 8.0, _coord.y * 16.0 + 8.0, _coord.z * 16.0 + 8.0}; }
  // World cell of local voxel (0,0,0).
  Vector3Int Origin() const { return {_coord.x * Size, _coord.y * Size, _coord.z * Size}; }

  Voxel& At(int index) { return Own()[std::size_t(index)]; }
  const Voxel& At(int index) const { return (*_voxels)[std::size_t(index)]; }
  Voxel& At(int x, int y, int z) { return Own()[std::size_t(Index(x, y, z))]; }
  const Voxel& At(int x, int y, int z) const { return (*_voxels)[std::size_t(Index(x, y, z))]; }
  VoxelArray& Voxels() { return Own(); }
  const VoxelArray& Voxels() const { return *_voxels; }

  // Every voxel holds the same value, read from shared storage.
  bool IsUniform() const { return !_owned; }
  // Drops the chunk's own storage when all its voxels are alike (after generation, loading).
  // Returns whether the chunk is uniform now.
  bool Compact();
  // Bytes of voxel storage this chunk holds by itself (0 while uniform).
  std::size_t OwnedBytes() const { return _owned ? sizeof(VoxelArray) : 0; }

  bool AboveSurface = false;
  bool HasContent = false;
  bool Modified = false;       // changed by the player since generation: saved with the world
  std::uint32_t Revision = 0;  // bumped on every change; the mesher compares it
  bool Rendered = false;       // the renderer drew a mesh of it (VoxelWorld::MarkChunkRendered)
  bool QueuedForRefresh = false;  // in the world's changed-chunk queue
  std::uint32_t SavedRevision = 0;  // Revision when it was last written to the world save

 private:
  VoxelArray& Own() {
    if (!_owned || !_owned.Unique()) TakeOwnStorage();
    return *_owned.Get();
  }
  void TakeOwnStorage();
  void ReleaseOwnStorage();
  void ShareUniform(const Voxel& value);

  Vector3Int _coord;
  const VoxelArray* _voxels = nullptr;  // _owned, or a shared block of one value
  SharedVoxelBlock _owned;
};

}  // namespace Stonemere
