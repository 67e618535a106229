#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/navigation/NavMeshSettings.h"

namespace Stonemere {

class NavTileSnapshot;

// A built navigation tile: Detour's tile data for one chunk column, ready for the mesh to take
// in (it then owns the bytes). No data when the column has nothing walkable.
struct NavTileData {
  struct Free {
    void operator()(unsigned char* data) const;
  };
  Vector2Int Column{};
  std::unique_ptr<unsigned char, Free> Data;
  int Size = 0;
  int Polygons = 0;
};

// Builds the tile of a chunk column from its snapshot with Recast: every solid block's top is
// a floor, walkable where the agent has headroom and no water stands on it; steps up to the
// agent's climb connect, drops and gaps do not; the walkable area keeps the agent's radius
// off walls and edges. Plain data in and out, for a worker.
class NavTileBuilder {
 public:
  // False (and the problem in `error`) when Recast or Detour refuse the tile.
  static bool Build(const NavTileSnapshot& snapshot, const NavMeshSettings& settings, NavTileData& out,
                    std::string& error);
};

}  // namespace Stonemere
