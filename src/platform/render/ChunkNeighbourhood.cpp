#include "platform/render/ChunkNeighbourhood.h"

#include <algorithm>
#include <cstring>

namespace Stonemere {

namespace {

// The range of local coordinates a neighbour at offset d (-1, 0, 1) contributes on one axis.
struct Span {
  int First, Last;  // in the neighbour's own coordinates
  int Target;       // first padded local coordinate it fills
};
constexpr Span SpanFor(int d) {
  return d < 0 ? Span{Chunk::Size - 1, Chunk::Size - 1, -1} : (d > 0 ? Span{0, 0, Chunk::Size} : Span{0, Chunk::Size - 1, 0});
}

}  // namespace

void ChunkNeighbourhood::Gather(const std::array<const Chunk*, 27>& chunks) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        const Chunk* chunk = chunks[std::size_t((dy + 1) * 9 + (dz + 1) * 3 + (dx + 1))];
        const Span sx = SpanFor(dx), sy = SpanFor(dy), sz = SpanFor(dz);
        const int width = sx.Last - sx.First + 1;
        for (int y = sy.First; y <= sy.Last; ++y)
          for (int z = sz.First; z <= sz.Last; ++z) {
            Voxel* target = &At(sx.Target, sy.Target + (y - sy.First), sz.Target + (z - sz.First));
            if (chunk)
              std::memcpy(static_cast<void*>(target), &chunk->At(sx.First, y, z), sizeof(Voxel) * std::size_t(width));
            else
              std::fill(target, target + width, Voxel{});
          }
      }
  if (const Chunk* centre = chunks[13]) {
    Coord = centre->Coord();
    Revision = centre->Revision;
  }
}

}  // namespace Stonemere
