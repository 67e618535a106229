#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

class VoxelWorld;

// What a worker needs to build the navigation tile of one chunk column: copies of the column's
// chunks and of its eight neighbour columns (the copies share the chunks' voxel storage, so
// taking one costs no voxel copy on the main thread), and for each block type what it is to a
// walker. Plain data; the world may change on while a worker reads it.
class NavTileSnapshot {
 public:
  enum class Cell : std::uint8_t { Air, Solid, Water };

  // The chunks of the column and its neighbours from minChunkY to maxChunkY that are loaded.
  static NavTileSnapshot Take(const VoxelWorld& world, Vector2Int column, int minChunkY, int maxChunkY);

  Vector2Int Column() const { return _column; }
  // World cell rows the snapshot spans: [MinCellY, EndCellY).
  int MinCellY() const { return _minChunkY * Chunk::Size; }
  int EndCellY() const { return (_maxChunkY + 1) * Chunk::Size; }
  // Whether any chunk of the column itself is loaded (else there is nothing to walk on).
  bool HasOwnChunks() const { return _ownChunks > 0; }

  // Fills out[i] with what the world cell (x, MinCellY + i, z) holds, for the whole height;
  // cells outside the snapshot or in chunks not loaded are air.
  void ReadColumn(int x, int z, std::vector<Cell>& out) const;

 private:
  const Chunk* ChunkAt(int columnX, int columnZ, int chunkY) const;
  Cell Classify(const Voxel& voxel) const;

  Vector2Int _column{};
  int _minChunkY = 0;
  int _maxChunkY = -1;
  int _ownChunks = 0;
  // 3 × 3 columns × height, neighbour column dx, dz in -1..1: index ((dz + 1) * 3 + dx + 1) * height + y.
  std::vector<std::unique_ptr<Chunk>> _chunks;
  std::vector<Cell> _typeCells;  // by block type index
};

}  // namespace Stonemere
