#include "platform/render/ChunkNeighbourhood.h"

#include <algorithm>
#include <cstddef>
#include <bit>
#include <type_traits>
#include <utility>

#include "platform/render/BlockVisualTable.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The types of a row of sixteen voxels.
inline void TypesOfRow(const Voxel* from, std::uint16_t* to) {
#if defined(__SSE2__)
  static_assert(sizeof(Voxel) == 8 && offsetof(Voxel, Type) == 0);
  // Two voxels a register: their 32-bit words 0 and 2 begin with the types; two shuffles bring
  // both types to the bottom, and unpacking joins eight of them.
  auto pair = [from](int i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    return _mm_shufflelo_epi16(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
  };
  auto eight = [&](int i) {
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(pair(i), pair(i + 2)), _mm_unpacklo_epi32(pair(i + 4), pair(i + 6)));
  };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), eight(0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), eight(8));
#else
  for (int x = 0; x < Chunk::Size; ++x) to[x] = from[x].Type;
#endif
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
  if (CentreEmpty) {
    Release();
    return;
  }
  _held = *centre;
  _centre = std::as_const(_held).Voxels().data();
  CentreTypes();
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
            else TypesOfRow(from + z * Chunk::Size, to);
          }
        }
      }
}

void ChunkNeighbourhood::Release() {
  _held = Chunk(Vector3Int{});
  _centre = nullptr;
}

void ChunkNeighbourhood::Coarsen(const BlockVisualTable& visuals, int size) {
  if (CentreEmpty || size < 2) return;
  // Written in a block of its own: the world's stays as it is.
  Voxel* own = _held.Voxels().data();
  _centre = own;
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
            for (int dx = 0; dx < size; ++dx) own[Chunk::Index(x + dx, y + dy, z + dz)] = chosen;
      }
  CentreTypes();
}

void ChunkNeighbourhood::CentreTypes() {
  if (_held.IsUniform()) {
    for (int y = 0; y < Chunk::Size; ++y)
      for (int z = 0; z < Chunk::Size; ++z) {
        std::uint16_t* to = &_types[std::size_t(PaddedIndex(0, y, z))];
        std::fill(to, to + Chunk::Size, _centre[0].Type);
      }
    return;
  }
  for (int y = 0; y < Chunk::Size; ++y)
    for (int z = 0; z < Chunk::Size; ++z) {
      TypesOfRow(CentreRow(y, z), &_types[std::size_t(PaddedIndex(0, y, z))]);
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
