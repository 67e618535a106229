/*
 * Keeps the cells still to be built as entries threaded through two structures at once: a doubly
 * linked list in stored order and, for each voxel, a chain of the entries placed there. Load
 * builds both afresh. TakeNeighboursOf finds entries through the chains but takes them out of the
 * linked list only, with a flag marking them as gone, and Export walks what the linked list still
 * holds.
 */
#include "building/RemainingCells.h"

#include <algorithm>

#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

int RemainingCells::Load(const ModelTemplate& model, const std::vector<std::int32_t>& list) {
  _sizeX = std::max(model.sizeX, 0);
  _sizeY = std::max(model.sizeY, 0);
  _sizeZ = std::max(model.sizeZ, 0);
  const std::size_t volume = std::size_t(_sizeX) * std::size_t(_sizeY) * std::size_t(_sizeZ);
  _firstAtVoxel.assign(volume, None);
  _cell.clear();
  _nextAtVoxel.clear();
  _cell.reserve(list.size());
  _nextAtVoxel.reserve(list.size());

  const std::size_t cellCount = model.Cells.size();
  std::vector<std::uint8_t> seen(cellCount, 0);
  int leftOut = 0;
  for (std::int32_t cell : list) {
    // The negative test must come before the casts, which would turn -1 into a huge index. With a
    // model of 4 cells, the list 2, 7, 2, 0 keeps 2 and 0 and returns 2.
    if (cell < 0 || std::size_t(cell) >= cellCount || seen[std::size_t(cell)]) {
      ++leftOut;
      continue;
    }
    seen[std::size_t(cell)] = 1;
    const auto slot = std::int32_t(_cell.size());
    _cell.push_back(cell);
    // The model loaders give every cell a voxel inside the model; one that is not stays listed
    // but is never anybody's neighbour.
    const int voxel = model.Cells[std::size_t(cell)].voxelIndex;
    if (voxel >= 0 && std::size_t(voxel) < volume) {
      // The new entry goes in front of its voxel's chain, so entries sharing a voxel come out
      // latest first until TakeNeighboursOf sorts them.
      _nextAtVoxel.push_back(_firstAtVoxel[std::size_t(voxel)]);
      _firstAtVoxel[std::size_t(voxel)] = slot;
    } else {
      _nextAtVoxel.push_back(None);
    }
  }

  const std::size_t count = _cell.size();
  _previous.resize(count);
  _next.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    _previous[i] = std::int32_t(i) - 1;
    _next[i] = i + 1 < count ? std::int32_t(i + 1) : None;
  }
  _listed.assign(count, 1);
  _head = count > 0 ? 0 : None;
  _count = count;
  return leftOut;
}

void RemainingCells::CollectAt(int x, int y, int z, std::vector<std::int32_t>& slots) const {
  // Without this test x = -1 would be read as the last voxel of the row before.
  if (x < 0 || y < 0 || z < 0 || x >= _sizeX || y >= _sizeY || z >= _sizeZ) return;
  const std::size_t voxel = std::size_t(x) + std::size_t(_sizeX) * (std::size_t(z) + std::size_t(_sizeZ) * std::size_t(y));
  // Taken entries stay in the chain, which is fixed after Load, so the flag decides whether one
  // still counts.
  for (std::int32_t slot = _firstAtVoxel[voxel]; slot != None; slot = _nextAtVoxel[std::size_t(slot)])
    if (_listed[std::size_t(slot)]) slots.push_back(slot);
}

void RemainingCells::TakeNeighboursOf(std::int32_t centreVoxel, std::vector<std::int32_t>& selected) {
  selected.clear();
  _slots.clear();
  if (_sizeX > 0 && _sizeZ > 0) {
    // The same decomposition as ModelTemplate::CellPosition, so a centre outside the model lands
    // where a plain scan of the list would put it.
    const int cx = centreVoxel % _sizeX;
    // In a model of sizes x 4, y 3, z 5, voxel 27 gives x 3, z 1 and y 1.
    const int cz = (centreVoxel / _sizeX) % _sizeZ;
    const int cy = centreVoxel / (_sizeX * _sizeZ);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) CollectAt(cx + dx, cy + dy, cz + dz, _slots);
  }
  // Slots are numbered in list order, and the list only ever loses entries.
  std::sort(_slots.begin(), _slots.end());
  for (std::int32_t slot : _slots) {
    selected.push_back(_cell[std::size_t(slot)]);
    Unlink(slot);
  }
  if (selected.empty() && _head != None) {
    selected.push_back(_cell[std::size_t(_head)]);
    Unlink(_head);
  }
}

// Call it once per listed slot, since each call lowers the count. The slot is passed by value, so
// passing _head is fine although _head is overwritten here.
void RemainingCells::Unlink(std::int32_t slot) {
  const std::int32_t previous = _previous[std::size_t(slot)], next = _next[std::size_t(slot)];
  if (previous != None) _next[std::size_t(previous)] = next;
  else _head = next;
  if (next != None) _previous[std::size_t(next)] = previous;
  _listed[std::size_t(slot)] = 0;
  --_count;
}

std::vector<std::int32_t> RemainingCells::Export() const {
  std::vector<std::int32_t> list;
  list.reserve(_count);
  for (std::int32_t slot = _head; slot != None; slot = _next[std::size_t(slot)]) list.push_back(_cell[std::size_t(slot)]);
  return list;
}

}  // namespace Stonemere
