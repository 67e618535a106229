#pragma once
#include <array>
#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/Voxel.h"

namespace Stonemere {

// A 16 × 16 × 16 block of voxels centred on Position; chunk coordinates k cover the world
// cells [16k, 16k + 16) on each axis. Voxel index = y × 256 + z × 16 + x.
class Chunk {
 public:
  static constexpr int Size = 16;
  static constexpr int Volume = Size * Size * Size;
  static constexpr int Layer = Size * Size;

  explicit Chunk(Vector3Int coord) : _coord(coord) {}

  static constexpr int Index(int x, int y, int z) { return y * Layer + z * Size + x; }
  static constexpr bool InBounds(int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < Size && y < Size && z < Size;
  }

  Vector3Int Coord() const { return _coord; }
  // World position of the chunk's centre.
  Vector3d Position() const { return {_coord.x * 16.0 + 8.0, _coord.y * 16.0 + 8.0, _coord.z * 16.0 + 8.0}; }
  // World cell of local voxel (0,0,0).
  Vector3Int Origin() const { return {_coord.x * Size, _coord.y * Size, _coord.z * Size}; }

  Voxel& At(int index) { return _voxels[std::size_t(index)]; }
  const Voxel& At(int index) const { return _voxels[std::size_t(index)]; }
  Voxel& At(int x, int y, int z) { return _voxels[std::size_t(Index(x, y, z))]; }
  const Voxel& At(int x, int y, int z) const { return _voxels[std::size_t(Index(x, y, z))]; }
  std::array<Voxel, Volume>& Voxels() { return _voxels; }
  const std::array<Voxel, Volume>& Voxels() const { return _voxels; }

  bool AboveSurface = false;
  bool HasContent = false;
  bool Modified = false;       // changed by the player since generation: saved with the world
  std::uint32_t Revision = 0;  // bumped on every change; the mesher compares it
  bool Rendered = false;       // the renderer drew a mesh of it (VoxelWorld::MarkChunkRendered)
  bool QueuedForRefresh = false;  // in the world's changed-chunk queue
  std::uint32_t SavedRevision = 0;  // Revision when it was last written to the world save

 private:
  Vector3Int _coord;
  std::array<Voxel, Volume> _voxels{};
};

}  // namespace Stonemere
