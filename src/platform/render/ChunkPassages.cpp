/*
 * Finds which sides of a chunk are connected through cells that are not opaque cubes. Both public
 * entry points reduce their input to one 16-bit mask of open cells per row along x, and the
 * private Find flood fills those masks. Each connected region notes the sides it reaches, and
 * every pair of them sets one bit of the result.
 */
#include "platform/render/ChunkPassages.h"

#include "platform/render/ChunkMesher.h"

#include <array>
#include <vector>

namespace Stonemere {

ChunkPassages::Mask ChunkPassages::Find(const ChunkNeighbourhood& input, const BlockVisualTable& visuals) {
  if (input.CentreEmpty) return All;  // air: nothing to stop a line of sight
  OpenRows open{};
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) {
      const Voxel* row = input.CentreRow(y, z);
      std::uint32_t bits = 0;
      for (int x = 0; x < Chunk::Size; ++x)
        if (!(visuals.Flags(row[x].Type) & BlockVisualTable::Occluder)) bits |= 1u << x;
      open[std::size_t(y * Chunk::Size + z)] = bits;
    }
  return Find(open);
}

ChunkPassages::Mask ChunkPassages::Find(const ChunkMesher& mesher) {
  // Left uninitialised because the loops write every entry. The complement also sets bits 16 to
  // 31, and without the mask a solid chunk would miss the any == 0 exit below.
  OpenRows open;
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) open[std::size_t(y * Chunk::Size + z)] = ~mesher.OpaqueRow(y, z) & 0xFFFFu;
  return Find(open);
}

ChunkPassages::Mask ChunkPassages::Find(const OpenRows& open) {
  constexpr int size = Chunk::Size;
  constexpr std::uint32_t full = (1u << size) - 1u;
  std::uint32_t any = 0, all = full;
  for (const std::uint32_t bits : open) {
    any |= bits;
    all &= bits;
  }
  if (all == full) return All;
  if (any == 0) return 0;

  // Flood fill by runs along x: a stacked row part grows to the open runs it touches, then
  // hands its cells on to the rows beside it.
  std::array<std::uint32_t, size * size> seen{};
  struct Part {
    int Y, Z;
    std::uint32_t Bits;
  };
  thread_local std::vector<Part> stack;  // kept from chunk to chunk
  Mask passages = 0;
  for (int y = 0; y < size; ++y)
    for (int z = 0; z < size; ++z)
      for (std::uint32_t left; (left = open[std::size_t(y * size + z)] & ~seen[std::size_t(y * size + z)]) != 0;) {
        unsigned sides = 0;  // bit per CubeFace the region touches
        stack.clear();
        // Seeds the region with the lowest unseen open cell: left 0110 gives 0010.
        stack.push_back({y, z, left & (~left + 1u)});
        while (!stack.empty()) {
          const Part part = stack.back();
          stack.pop_back();
          const std::size_t row = std::size_t(part.Y * size + part.Z);
          const std::uint32_t free = open[row] & ~seen[row];
          // The row may have been filled since this part was pushed, so only cells still unseen
          // count.
          std::uint32_t bits = part.Bits & free;
          if (bits == 0) continue;
          // Spreads one cell each way per round until nothing changes: with free 10111, bits 00010
          // become 00111 and stop at the gap.
          for (std::uint32_t before = 0; before != bits;) {
            before = bits;
            bits = (bits | bits << 1 | bits >> 1) & free;
          }
          seen[row] |= bits;
          // Bit positions must follow CubeFace order, as PairBit numbers the pairs by it.
          sides |= (part.Y == size - 1 ? 1u : 0u) | (part.Y == 0 ? 2u : 0u) | (part.Z == size - 1 ? 4u : 0u) |
                   (part.Z == 0 ? 8u : 0u) | ((bits >> (size - 1)) & 1u) << 4 | (bits & 1u) << 5;
          if (part.Y > 0) stack.push_back({part.Y - 1, part.Z, bits});
          if (part.Y < size - 1) stack.push_back({part.Y + 1, part.Z, bits});
          if (part.Z > 0) stack.push_back({part.Y, part.Z - 1, bits});
          if (part.Z < size - 1) stack.push_back({part.Y, part.Z + 1, bits});
        }
        // Pairs are taken per region, so sides reached only by separate regions stay unjoined.
        for (int a = 0; a < CubeFaceCount; ++a)
          for (int b = a + 1; b < CubeFaceCount; ++b)
            if ((sides >> a & 1u) && (sides >> b & 1u)) passages |= PairBit(a, b);
      }
  return passages;
}

}  // namespace Stonemere
