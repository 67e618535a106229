/*
 * Looks chunks up by packed coordinate and records what changed. Adopt, Write and NoteCellChanged
 * all go through NoteChanged, which raises Revision and queues the coordinate unless the chunk's
 * flag says it is waiting. TakeChanged and TakeRemoved hand over their queue and leave it empty.
 */
#include "platform/voxel/ChunkMap.h"

#include <algorithm>
#include <utility>

namespace Stonemere {

Chunk* ChunkMap::Get(Vector3Int coord) {
  const auto it = _chunks.find(PackCell(coord));
  return it == _chunks.end() ? nullptr : it->second.get();
}

const Chunk* ChunkMap::Get(Vector3Int coord) const {
  const auto it = _chunks.find(PackCell(coord));
  return it == _chunks.end() ? nullptr : it->second.get();
}

Chunk& ChunkMap::Adopt(std::unique_ptr<Chunk> chunk) {
  const Vector3Int coord = chunk->Coord();
  std::unique_ptr<Chunk>& slot = _chunks[PackCell(coord)];
  const std::uint32_t oldRevision = slot ? slot->Revision : 0;
  slot = std::move(chunk);
  // Keeps revisions rising across a replacement: an old chunk at 7 and a new one at 0 give 8, and
  // NoteChanged makes it 9. Otherwise a reader comparing revisions could miss the swap.
  slot->Revision = std::max(slot->Revision, oldRevision + 1);
  slot->Rendered = false;
  slot->QueuedForRefresh = false;
  NoteChanged(*slot);
  // Neighbours' border faces depend on this chunk's voxels.
  static constexpr Vector3Int sides[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3Int d : sides)
    if (Chunk* n = Get(coord + d)) NoteChanged(*n);
  return *slot;
}

void ChunkMap::Remove(Vector3Int coord) {
  if (_chunks.erase(PackCell(coord)) > 0) _removed.push_back(coord);
}

void ChunkMap::NoteChanged(Chunk& chunk) {
  ++chunk.Revision;
  if (!chunk.QueuedForRefresh) {
    chunk.QueuedForRefresh = true;
    _changed.push_back(chunk.Coord());
  }
}

void ChunkMap::NoteCellChanged(Chunk& chunk, Vector3Int cell) {
  NoteChanged(chunk);
  // The mask also works for negative cells: x = -1 gives 15 in chunk -1, so chunk 0 is touched. A
  // corner cell touches three neighbours.
  const int lx = cell.x & 15, ly = cell.y & 15, lz = cell.z & 15;
  const Vector3Int coord = ChunkCoordOfCell(cell);
  auto touch = [&](Vector3Int d) {
    if (Chunk* n = Get(coord + d)) NoteChanged(*n);
  };
  if (lx == 0) touch({-1, 0, 0});
  if (lx == 15) touch({1, 0, 0});
  if (ly == 0) touch({0, -1, 0});
  if (ly == 15) touch({0, 1, 0});
  if (lz == 0) touch({0, 0, -1});
  if (lz == 15) touch({0, 0, 1});
}

// The chunk must be the one holding the cell, as the voxel index uses only the cell's low bits.
void ChunkMap::Write(Chunk& chunk, Vector3Int cell, const Voxel& voxel) {
  chunk.At(VoxelIndexOfCell(cell)) = voxel;
  if (!voxel.IsEmpty()) chunk.HasContent = true;
  NoteCellChanged(chunk, cell);
}

std::vector<Vector3Int> ChunkMap::TakeChanged() {
  std::vector<Vector3Int> out;
  out.swap(_changed);
  // Clearing the flag lets the next change queue the chunk again. Chunks removed meanwhile are
  // skipped here, but their coordinates are still returned.
  for (Vector3Int c : out)
    if (Chunk* chunk = Get(c)) chunk->QueuedForRefresh = false;
  return out;
}

std::vector<Vector3Int> ChunkMap::TakeRemoved() {
  std::vector<Vector3Int> out;
  out.swap(_removed);
  return out;
}

}  // namespace Stonemere
