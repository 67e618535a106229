#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/voxel/Chunk.h"

namespace Stonemere {

// A chunk and a one-voxel shell of its 26 neighbours, copied out of the world so a worker can
// mesh it while the world keeps changing. Local coordinates run from -1 to 16 on each axis.
class ChunkNeighbourhood {
 public:
  static constexpr int Padded = Chunk::Size + 2;
  static constexpr int Volume = Padded * Padded * Padded;

  ChunkNeighbourhood() : _voxels(Volume) {}

  // `chunks` holds the 27 chunks around the centre, index (dy+1)*9 + (dz+1)*3 + (dx+1);
  // a missing neighbour (null) counts as empty space.
  void Gather(const std::array<const Chunk*, 27>& chunks);

  static constexpr int Index(int x, int y, int z) { return ((y + 1) * Padded + (z + 1)) * Padded + (x + 1); }
  const Voxel& At(int x, int y, int z) const { return _voxels[std::size_t(Index(x, y, z))]; }
  Voxel& At(int x, int y, int z) { return _voxels[std::size_t(Index(x, y, z))]; }
  const std::vector<Voxel>& Voxels() const { return _voxels; }

  Vector3Int Coord;  // chunk coordinates of the centre
  std::uint32_t Revision = 0;  // the centre's revision when gathered

 private:
  std::vector<Voxel> _voxels;
};

}  // namespace Stonemere
