#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/voxel/Chunk.h"

namespace Stonemere {

class BlockVisualTable;

// A chunk and a one-voxel shell of its 26 neighbours, copied out of the world so a worker can
// mesh it while the world keeps changing. The centre's whole voxels are read from a copy of the
// centre chunk, which shares the world's storage instead of copying it (the world copies the
// block on its next edit while this holds it: Release lets go); besides, every cell's type,
// centre and shell alike, sits in one padded grid of 16-bit types, so the mesher's masks read
// 18 small types a row instead of 8-byte voxels. Local coordinates run from -1 to 16.
class ChunkNeighbourhood {
 public:
  static constexpr int Padded = Chunk::Size + 2;

  ChunkNeighbourhood() : _types(std::size_t(Padded * Padded * Padded), 0) {}

  // `chunks` holds the 27 chunks around the centre, index (dy+1)*9 + (dz+1)*3 + (dx+1);
  // a missing neighbour (null) counts as empty space.
  void Gather(const std::array<const Chunk*, 27>& chunks);
  // Lets go of the centre's voxels once the chunk is meshed; Centre may not be read after it.
  void Release();

  // A voxel of the centre chunk, 0..15 on each axis.
  const Voxel& Centre(int x, int y, int z) const { return _centre[Chunk::Index(x, y, z)]; }
  const Voxel* CentreRow(int y, int z) const { return _centre + Chunk::Index(0, y, z); }
  // The type at any local position, -1..16 on each axis.
  std::uint16_t TypeAt(int x, int y, int z) const { return _types[std::size_t(PaddedIndex(x, y, z))]; }
  // The types of a padded row, x from -1 to 16, for y and z from -1 to 16.
  const std::uint16_t* TypeRow(int y, int z) const { return &_types[std::size_t(PaddedIndex(-1, y, z))]; }

  // Replaces every `size`³ block of centre cells (size 2 or 4) with one of them, for a far
  // chunk's coarser mesh: an opaque cube when the block holds any (so the coarse shape
  // encloses the fine one and no gap opens towards a finer neighbour), otherwise its top
  // see-through cube or water; crossed plants are left out.
  void Coarsen(const BlockVisualTable& visuals, int size = 2);

  Vector3Int Coord;            // chunk coordinates of the centre
  bool CentreEmpty = false;    // the centre holds nothing (the world never gave it content)
  std::uint32_t Revision = 0;  // the centre's revision when gathered

 private:
  static constexpr int PaddedIndex(int x, int y, int z) { return ((y + 1) * Padded + (z + 1)) * Padded + (x + 1); }
  // Copies the centre's types into the padded grid.
  void CentreTypes();
  // Whether the size³ cells from (x, y, z) are all the same voxel.
  bool UniformBlock(int x, int y, int z, int size) const;
  Chunk _held{Vector3Int{}};        // the centre, sharing its voxels with the world's chunk
  const Voxel* _centre = nullptr;  // its voxels
  std::vector<std::uint16_t> _types;  // padded grid of every cell's type
};

}  // namespace Stonemere
