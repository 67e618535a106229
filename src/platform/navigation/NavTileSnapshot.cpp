/*
 * Copies what a tile build needs out of the world and later answers what the cells of one vertical
 * line hold. Take fills a 3 × 3 × height array of chunk copies and a table from block type to air,
 * solid or water. ReadColumn then works from those two alone, so the world is not consulted again
 * once Take has returned.
 */
#include "platform/navigation/NavTileSnapshot.h"

#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

NavTileSnapshot NavTileSnapshot::Take(const VoxelWorld& world, Vector2Int column, int minChunkY, int maxChunkY) {
  NavTileSnapshot s;
  s._column = column;
  s._minChunkY = minChunkY;
  s._maxChunkY = maxChunkY;
  const int height = maxChunkY - minChunkY + 1;
  s._chunks.resize(std::size_t(9 * std::max(height, 0)));
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx)
      for (int y = 0; y < height; ++y) {
        const Chunk* chunk = world.GetChunk({column.x + dx, minChunkY + y, column.y + dz});
        if (!chunk) continue;
        // Same index as ChunkAt: with height 4, the middle column starts at (1 * 3 + 1) * 4 = 16.
        // A chunk that is not loaded leaves its slot null, which reads as air.
        s._chunks[std::size_t(((dz + 1) * 3 + dx + 1) * height + y)] = std::make_unique<Chunk>(*chunk);
        if (dx == 0 && dz == 0) ++s._ownChunks;
      }
  const BlockTypeList& types = world.BlockTypes();
  s._typeCells.resize(std::size_t(types.Count()), Cell::Air);
  for (int i = 0; i < types.Count(); ++i) {
    const BlockType& type = types.At(i);
    // Water is tested first, so a type that is both water and solid counts as water.
    if (type.IsWater)
      s._typeCells[std::size_t(i)] = Cell::Water;
    else if (type.Solid && i != Voxel::Hole)
      s._typeCells[std::size_t(i)] = Cell::Solid;
  }
  // After the loop, so that empty voxels are air whatever their type's entry says.
  s._typeCells[Voxel::Empty] = Cell::Air;
  return s;
}

const Chunk* NavTileSnapshot::ChunkAt(int columnX, int columnZ, int chunkY) const {
  const int dx = columnX - _column.x, dz = columnZ - _column.y;
  if (dx < -1 || dx > 1 || dz < -1 || dz > 1 || chunkY < _minChunkY || chunkY > _maxChunkY) return nullptr;
  const int height = _maxChunkY - _minChunkY + 1;
  return _chunks[std::size_t(((dz + 1) * 3 + dx + 1) * height + (chunkY - _minChunkY))].get();
}

NavTileSnapshot::Cell NavTileSnapshot::Classify(const Voxel& voxel) const {
  return voxel.Type < _typeCells.size() ? _typeCells[voxel.Type] : Cell::Air;
}

void NavTileSnapshot::ReadColumn(int x, int z, std::vector<Cell>& out) const {
  const int height = _maxChunkY - _minChunkY + 1;
  out.assign(std::size_t(std::max(height, 0) * Chunk::Size), Cell::Air);
  const Vector3Int coord = ChunkMap::ChunkCoordOfCell({x, 0, z});
  const int cx = coord.x, cz = coord.z;
  // The mask also works below zero: x = -1 gives 15.
  const int lx = x & 15, lz = z & 15;
  for (int cy = 0; cy < height; ++cy) {
    const Chunk* chunk = ChunkAt(cx, cz, _minChunkY + cy);
    if (!chunk) continue;
    Cell* row = out.data() + cy * Chunk::Size;
    if (chunk->IsUniform()) {
      const Cell cell = Classify(chunk->At(0));
      for (int y = 0; y < Chunk::Size; ++y) row[y] = cell;
      continue;
    }
    for (int y = 0; y < Chunk::Size; ++y) row[y] = Classify(chunk->At(lx, y, lz));
  }
}

}  // namespace Stonemere
