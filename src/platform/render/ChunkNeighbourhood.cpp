#include "platform/render/ChunkNeighbourhood.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "platform/render/BlockVisualTable.h"

namespace Stonemere {

namespace {

// The local range a neighbour at offset d (-1, 0, 1) contributes on one axis.
struct Span {
  int First, Last;  // in the neighbour's own coordinates
  int Target;       // the padded local coordinate of First
};
constexpr Span SpanFor(int d) {
  return d < 0 ? Span{Chunk::Size - 1, Chunk::Size - 1, -1} : (d > 0 ? Span{0, 0, Chunk::Size} : Span{0, Chunk::Size - 1, 0});
}

}  // namespace

void ChunkNeighbourhood::Gather(const std::array<const Chunk*, 27>& chunks) {
  const Chunk* centre = chunks[13];
  // Air has no faces whatever its neighbours hold: nothing more to copy. The world's content
  // flag is only trusted after a look at the voxels.
  CentreEmpty = !centre || (centre->IsUniform() ? centre->At(0).IsEmpty()
                                                : !centre->HasContent && std::all_of(centre->Voxels().begin(), centre->Voxels().end(),
                                                                                     [](const Voxel& v) { return v.IsEmpty(); }));
  if (centre) {
    Coord = centre->Coord();
    Revision = centre->Revision;
  }
  if (CentreEmpty) return;
  // The voxels and their types in one pass, each source row read while it is at hand.
  const Voxel* from = centre->Voxels().data();
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) CopyRow(from + Chunk::Index(0, y, z), y, z);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0 && dz == 0) continue;
        const Chunk* chunk = chunks[std::size_t((dy + 1) * 9 + (dz + 1) * 3 + (dx + 1))];
        const Span sx = SpanFor(dx), sy = SpanFor(dy), sz = SpanFor(dz);
        const int countX = sx.Last - sx.First + 1, countY = sy.Last - sy.First + 1, countZ = sz.Last - sz.First + 1;
        std::uint16_t* target = &_types[std::size_t(PaddedIndex(sx.Target, sy.Target, sz.Target))];
        const Voxel* source = chunk ? &chunk->At(sx.First, sy.First, sz.First) : nullptr;
        for (int y = 0; y < countY; ++y) {
          std::uint16_t* layer = target + y * Padded * Padded;
          const Voxel* from = source ? source + y * Chunk::Layer : nullptr;
          if (countX == 1) {
            // The shell's sides along x: one cell per row.
            for (int z = 0; z < countZ; ++z) layer[z * Padded] = from ? from[z * Chunk::Size].Type : std::uint16_t(0);
            continue;
          }
          for (int z = 0; z < countZ; ++z) {
            std::uint16_t* to = layer + z * Padded;
            if (!from) std::fill(to, to + countX, std::uint16_t(0));
            else
              for (int x = 0; x < countX; ++x) to[x] = from[z * Chunk::Size + x].Type;
          }
        }
      }
}

void ChunkNeighbourhood::Coarsen(const BlockVisualTable& visuals, int size) {
  if (CentreEmpty || size < 2) return;
  for (int y = 0; y < Chunk::Size; y += size)
    for (int z = 0; z < Chunk::Size; z += size)
      for (int x = 0; x < Chunk::Size; x += size) {
        // A block of one voxel throughout, as most of the ground and the air, stays as it is
        // when it would choose that voxel.
        if (UniformBlock(x, y, z, size)) {
          const Voxel& voxel = Centre(x, y, z);
          const std::uint8_t flags = visuals.Flags(voxel.Type);
          if ((flags & BlockVisualTable::Occluder) ||
              ((flags & BlockVisualTable::Visible) && visuals.At(voxel.Type).Kind != BlockVisual::Shape::Cross) || voxel == Voxel{})
            continue;
        }
        // Upper cells first, so a grass top stays grass.
        const Voxel* solid = nullptr;
        const Voxel* seeThrough = nullptr;
        for (int dy = size - 1; dy >= 0 && !solid; --dy)
          for (int dz = 0; dz < size; ++dz)
            for (int dx = 0; dx < size; ++dx) {
              const Voxel& v = Centre(x + dx, y + dy, z + dz);
              const std::uint8_t flags = visuals.Flags(v.Type);
              if (flags & BlockVisualTable::Occluder) {
                if (!solid) solid = &v;
              } else if ((flags & BlockVisualTable::Visible) && !seeThrough &&
                         visuals.At(v.Type).Kind != BlockVisual::Shape::Cross) {
                seeThrough = &v;
              }
            }
        const Voxel chosen = solid ? *solid : seeThrough ? *seeThrough : Voxel{};
        for (int dy = 0; dy < size; ++dy)
          for (int dz = 0; dz < size; ++dz)
            for (int dx = 0; dx < size; ++dx) _centre[std::size_t(Chunk::Index(x + dx, y + dy, z + dz))] = chosen;
      }
  CentreTypes();
}

void ChunkNeighbourhood::CentreTypes() {
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) {
      const Voxel* from = CentreRow(y, z);
      std::uint16_t* to = &_types[std::size_t(PaddedIndex(0, y, z))];
      for (int x = 0; x < Chunk::Size; ++x) to[x] = from[x].Type;
    }
}

void ChunkNeighbourhood::CopyRow(const Voxel* from, int y, int z) {
  Voxel* to = &_centre[std::size_t(Chunk::Index(0, y, z))];
  std::uint16_t* types = &_types[std::size_t(PaddedIndex(0, y, z))];
  for (int x = 0; x < Chunk::Size; ++x) {
    to[x] = from[x];
    types[x] = from[x].Type;
  }
}

bool ChunkNeighbourhood::UniformBlock(int x, int y, int z, int size) const {
  // The usual sizes unrolled: the check is most of what a block of one voxel costs.
  auto check = [&]<int Size>(std::integral_constant<int, Size>, int n) {
    const Voxel* corner = &Centre(x, y, z);
    const auto first = std::bit_cast<std::uint64_t>(*corner);
    std::uint64_t differs = 0;
    for (int dy = 0; dy < n; ++dy)
      for (int dz = 0; dz < n; ++dz) {
        const Voxel* row = corner + dy * Chunk::Layer + dz * Chunk::Size;
        for (int dx = 0; dx < (Size ? Size : n); ++dx) differs |= std::bit_cast<std::uint64_t>(row[dx]) ^ first;
      }
    return differs == 0;
  };
  if (size == 2) return check(std::integral_constant<int, 2>(), 2);
  if (size == 4) return check(std::integral_constant<int, 4>(), 4);
  return check(std::integral_constant<int, 0>(), size);
}

}  // namespace Stonemere
