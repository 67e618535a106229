#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere::Testing {

// The automatic builder's search written as the straight scan of the remaining list: every
// listed cell whose place is closer than 2 (in floats) to the centre's, in list order, then each
// of them removed (its first occurrence); with none, the first listed cell instead. What
// RemainingCells must give, at a cost that grows with the list.
inline void PlainNeighbourScan(const ModelTemplate& model, std::vector<std::int32_t>& remaining,
                               std::int32_t centreVoxel, std::vector<std::int32_t>& selected) {
  selected.clear();
  const Vector3Int c = model.CellPosition(centreVoxel);
  const Vector3 centre{float(c.x), float(c.y), float(c.z)};
  for (std::int32_t cell : remaining) {
    const Vector3Int p = model.CellPosition(model.Cells[std::size_t(cell)].voxelIndex);
    if (Vector3::Distance({float(p.x), float(p.y), float(p.z)}, centre) < 2.0f) selected.push_back(cell);
  }
  for (std::int32_t cell : selected) remaining.erase(std::find(remaining.begin(), remaining.end(), cell));
  if (selected.empty() && !remaining.empty()) {
    selected.push_back(remaining.front());
    remaining.erase(remaining.begin());
  }
}

}  // namespace Stonemere::Testing
