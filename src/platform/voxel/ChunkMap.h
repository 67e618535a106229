#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/CellKey.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

// The world's loaded chunks, keyed by chunk coordinates, with the change queues the renderer
// takes: every change bumps a chunk's Revision and queues its coordinate once until taken;
// removed chunks are queued apart.
class ChunkMap {
 public:
  ChunkMap() = default;
  ChunkMap(const ChunkMap&) = delete;  // owns its chunks

  static Vector3Int CellOf(Vector3d p) { return {int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z))}; }
  // An arithmetic shift floors negative cells too.
  static Vector3Int ChunkCoordOfCell(Vector3Int cell) { return {cell.x >> 4, cell.y >> 4, cell.z >> 4}; }
  static int VoxelIndexOfCell(Vector3Int cell) { return Chunk::Index(cell.x & 15, cell.y & 15, cell.z & 15); }

  Chunk* Get(Vector3Int coord);
  const Chunk* Get(Vector3Int coord) const;
  bool Contains(Vector3Int coord) const { return Get(coord) != nullptr; }
  // Puts a ready chunk in, replacing any old one; it and its face neighbours are queued.
  Chunk& Adopt(std::unique_ptr<Chunk> chunk);
  void Remove(Vector3Int coord);
  // Drops every chunk without queueing them (the world closes).
  void Clear() { _chunks.clear(); }
  std::size_t Count() const { return _chunks.size(); }
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [key, chunk] : _chunks) f(*chunk);
  }

  void NoteChanged(Chunk& chunk);
  // A cell of the chunk changed: it and the neighbours whose border faces the cell touches.
  void NoteCellChanged(Chunk& chunk, Vector3Int cell);
  // Writes a voxel of the chunk holding the cell and notes the change.
  void Write(Chunk& chunk, Vector3Int cell, const Voxel& voxel);
  std::vector<Vector3Int> TakeChanged();
  std::vector<Vector3Int> TakeRemoved();

 private:
  std::unordered_map<std::uint64_t, std::unique_ptr<Chunk>, PackedCellHash> _chunks;
  std::vector<Vector3Int> _changed;
  std::vector<Vector3Int> _removed;
};

}  // namespace Stonemere
