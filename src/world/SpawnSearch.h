#pragma once
#include <optional>

#include "platform/math/Vector3.h"

namespace Stonemere {

class VoxelWorld;

// Where the player of a new world starts: the first column, going outwards from the world's
// origin ring by ring, that stands on dry ground, level over a small square around it, with
// no cave opening under that square and no tree near it (both would leave an overhang over
// the player). It reads only the terrain heights and the generator's own rules, so it needs
// no chunk and gives the same column for the same seed every time.
class SpawnSearch {
 public:
  int Radius = 320;    // the farthest ring tried, in blocks
  int Spacing = 4;     // between the columns tried
  int HalfSquare = 3;  // the square that must be level reaches this far from the column
  int Tolerance = 1;   // the most the ground in that square may rise or fall
  int CaveDepth = 8;   // no cave space this deep under the ground of the square
  int TreeReach = 4;   // no tree stands this near the square (its canopy would hang over it)

  // The ground cell under the chosen column (world coordinates), or nothing.
  std::optional<Vector3Int> Find(VoxelWorld& world) const;
  bool Suits(VoxelWorld& world, int x, int z) const;

 private:
  bool LevelAndDry(VoxelWorld& world, int x, int z, int ground) const;
  bool WithoutCaves(VoxelWorld& world, int x, int z) const;
  bool WithoutTrees(VoxelWorld& world, int x, int z) const;
};

}  // namespace Stonemere
