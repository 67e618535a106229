#include "platform/voxel/DecorationPlacer.h"

#include <iterator>
#include <utility>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/ChunkMap.h"
#include "platform/voxel/WorldDefinition.h"
#include "platform/voxel/WorldGenerator.h"

namespace Stonemere {

void DecorationPlacer::RequestTree(Vector3d ground, int treeIndex) {
  if (treeIndex < 0 || treeIndex >= int(_definition.Trees.size())) return;
  const TreeModel& tree = _definition.Trees[std::size_t(treeIndex)];
  const Vector3Int base = ChunkMap::CellOf(ground) + Vector3Int{0, 1, 0};
  for (const TemplateCell& cell : tree.Model.Cells) {
    const Vector3Int local = tree.Model.CellPosition(cell.voxelIndex);
    Voxel v;
    v.Type = std::uint16_t(cell.Type);
    v.Opacity = _types[cell.Type].Opacity;
    v.Tint = cell.finalColor;
    Place(base + local - tree.Base, v, true);
  }
}

void DecorationPlacer::RequestVegetation(Vector3d position, int typeIndex) {
  if (!_types.IsValid(typeIndex) || typeIndex < BlockTypeList::FirstContentIndex) return;
  Voxel v;
  v.Type = std::uint16_t(typeIndex);
  v.Opacity = _types[typeIndex].Opacity;
  Place(ChunkMap::CellOf(position), v, false);
}

void DecorationPlacer::DecorateGenerated(Chunk& chunk, const GeneratedChunk& generated) {
  _createdVegetation += generated.CreatedVegetation;
  ApplyPending(chunk);
  if (_definition.TreesEnabled)
    for (const TreeRequest& t : generated.Trees) RequestTree(t.Position, t.Tree);
  for (const PlantRequest& p : generated.Plants) RequestVegetation(p.Position, p.Type);
}

// Trees and plants only fill air (leaves may also replace plants); they never cut into
// ground or into what the player built.
void DecorationPlacer::Place(Vector3Int cell, Voxel voxel, bool overwriteSoft) {
  const Vector3Int coord = ChunkMap::ChunkCoordOfCell(cell);
  Chunk* chunk = _chunks.Get(coord);
  if (!chunk) {
    _pending[PackCell(coord)].push_back({cell, voxel, overwriteSoft});
    return;
  }
  // Read before writing: writing gives a uniform chunk storage of its own.
  const Voxel& target = std::as_const(*chunk).At(ChunkMap::VoxelIndexOfCell(cell));
  const bool soft = !target.IsEmpty() && _types[target.Type].IsCross();
  if (!target.IsEmpty() && !(overwriteSoft && soft)) return;
  if (chunk->Modified) return;
  _chunks.Write(*chunk, cell, voxel);
}

void DecorationPlacer::ApplyPending(Chunk& chunk) {
  const auto it = _pending.find(PackCell(chunk.Coord()));
  if (it == _pending.end()) return;
  std::vector<Pending> pending = std::move(it->second);
  _pending.erase(it);
  for (const Pending& d : pending) Place(d.Cell, d.Value, d.OverwriteSoft);
}

// Trees and plants reach at most into the chunks beside the one that asked for them, and that
// chunk asks again whenever it is generated again. Cells waiting for a chunk with no loaded or
// saved chunk around it are therefore asked for anew if ever needed; kept, they would pile up
// (one more copy each time the player passes by) for the whole session.
void DecorationPlacer::ForgetOrphaned(const std::function<bool(Vector3Int)>& isSaved) {
  auto orphaned = [&](Vector3Int coord) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          const Vector3Int near = coord + Vector3Int{dx, dy, dz};
          if (_chunks.Contains(near) || isSaved(near)) return false;
        }
    return true;
  };
  for (auto it = _pending.begin(); it != _pending.end();) {
    const bool drop = it->second.empty() || orphaned(ChunkMap::ChunkCoordOfCell(it->second.front().Cell));
    it = drop ? _pending.erase(it) : std::next(it);
  }
}

std::size_t DecorationPlacer::PendingCount() const {
  std::size_t count = 0;
  for (const auto& [key, cells] : _pending) count += cells.size();
  return count;
}

}  // namespace Stonemere
