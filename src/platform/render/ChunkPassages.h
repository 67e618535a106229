#pragma once
#include <array>
#include <cstdint>

#include "platform/render/BlockVisualTable.h"
#include "platform/render/ChunkNeighbourhood.h"

namespace Stonemere {

class ChunkMesher;

// Which pairs of a chunk's six sides are joined by a path through cells that are not opaque
// cubes. A line of sight can only cross a chunk between two joined sides, so chunks behind
// solid ground (caves under the landscape) need not be drawn. One bit per pair of sides.
class ChunkPassages {
 public:
  using Mask = std::uint16_t;
  static constexpr Mask All = 0x7FFF;  // every side joined to every other: air, or not known yet

  // The passages of the centre chunk; its shell is not looked at.
  static Mask Find(const ChunkNeighbourhood& input, const BlockVisualTable& visuals);
  // The same from the opaque cells the mesher has just found, as the mesh worker does: after
  // meshing a chunk that is not empty.
  static Mask Find(const ChunkMesher& mesher);

  // The bit of the pair of sides `a` and `b` (CubeFace order, a != b).
  static constexpr Mask PairBit(int a, int b) {
    const int low = a < b ? a : b, high = a < b ? b : a;
    return Mask(1u << (low * 5 - low * (low - 1) / 2 + high - low - 1));
  }
  static bool Joins(Mask passages, int a, int b) { return (passages & PairBit(a, b)) != 0; }

 private:
  // Rows of the centre's cells a line of sight can pass (not opaque cubes): bit x of entry
  // y * 16 + z.
  using OpenRows = std::array<std::uint32_t, Chunk::Layer>;
  static Mask Find(const OpenRows& open);
};

}  // namespace Stonemere
