#include "platform/render/ChunkMesher.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Stonemere {

namespace {

struct FaceAxes {
  int N[3], U[3], V[3];  // normal and the two tangents, U × V = N
};
// Top, Bottom, North, South, East, West.
constexpr FaceAxes kFaces[CubeFaceCount] = {
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
};
constexpr bool SameTangents() {
  for (int f = 0; f < CubeFaceCount; ++f)
    for (int a = 0; a < 3; ++a)
      if (kFaces[f].U[a] != ChunkQuad::Tangents[f][0][a] || kFaces[f].V[a] != ChunkQuad::Tangents[f][1][a]) return false;
  return true;
}
static_assert(SameTangents(), "the quads' corners follow the faces' tangents");

// Out of line: tinted blocks are rare, and the inlined product would crowd every face's code.
[[gnu::noinline, gnu::cold]] Color32 Product(Color32 a, Color32 b) {
  auto m = [](std::uint8_t p, std::uint8_t q) { return std::uint8_t((unsigned(p) * unsigned(q) + 127u) / 255u); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

inline Color32 Multiply(Color32 a, Color32 b) {
  // White changes nothing: (255 q + 127) / 255 is q. Compared as words, not byte by byte.
  constexpr std::uint32_t white = std::bit_cast<std::uint32_t>(Color32{255, 255, 255, 255});
  if (std::bit_cast<std::uint32_t>(b) == white) return a;
  if (std::bit_cast<std::uint32_t>(a) == white) return b;
  return Product(a, b);
}

// Same type and tint, compared as one word without the opacity and water level between them.
inline bool SameLook(const Voxel& a, const Voxel& b) {
  constexpr std::uint64_t look = std::bit_cast<std::uint64_t>(Voxel{0xFFFF, 0, 0, {255, 255, 255, 255}});
  return ((std::bit_cast<std::uint64_t>(a) ^ std::bit_cast<std::uint64_t>(b)) & look) == 0;
}

constexpr int Bit(std::uint32_t mask) { return __builtin_ctz(mask); }


// Shading by the eight cells in front of a face, indexed by their occluder bits: sides U-, U+,
// V-, V+, then the diagonals (-,-), (+,-), (+,+), (-,+).
constexpr std::array<std::uint16_t, 256> MakeShadingTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    auto at = [n](int i) { return ((n >> i) & 1u) != 0; };
    const int ao[4] = {ChunkMesher::CornerOcclusion(at(0), at(2), at(4)), ChunkMesher::CornerOcclusion(at(1), at(2), at(5)),
                       ChunkMesher::CornerOcclusion(at(1), at(3), at(6)), ChunkMesher::CornerOcclusion(at(0), at(3), at(7))};
    // Split the quad along the diagonal whose corners are lighter, so occlusion shades evenly.
    const bool flip = ao[0] + ao[2] < ao[1] + ao[3];
    // Shading the same at both ends along a tangent may be stretched that way.
    const bool flatU = ao[0] == ao[1] && ao[3] == ao[2], flatV = ao[0] == ao[3] && ao[1] == ao[2];
    table[n] = std::uint16_t(ao[0] | ao[1] << 2 | ao[2] << 4 | ao[3] << 6 | int(flip) << 8 | int(flatU) << 9 | int(flatV) << 10);
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kShading = MakeShadingTable();

// For faces along x: the shading by the 3 × 3 cells in front, bit (b + 1) * 3 + (a + 1) for
// the cell a along x and b along the face's other tangent.
constexpr std::array<std::array<std::uint16_t, 512>, 4> MakeAlongXTables() {
  std::array<std::array<std::uint16_t, 512>, 4> tables{};
  for (int face = 0; face < 4; ++face) {
    const FaceAxes& f = kFaces[face];
    const int other = face <= 1 ? 2 : 1;  // tops and bottoms: z; north and south: y
    constexpr int offsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (unsigned n = 0; n < 512; ++n) {
      unsigned index = 0;
      for (int i = 0; i < 8; ++i) {
        const int su = offsets[i][0], sv = offsets[i][1];
        const int a = su * f.U[0] + sv * f.V[0], b = su * f.U[other] + sv * f.V[other];
        index |= ((n >> ((b + 1) * 3 + (a + 1))) & 1u) << i;
      }
      tables[std::size_t(face)][n] = kShading[index];
    }
  }
  return tables;
}
constexpr std::array<std::array<std::uint16_t, 512>, 4> kAlongX = MakeAlongXTables();

// Bit i of the result is bit `bit` of byte i of `bytes`: the eight bits meet at the top byte
// of the product without carries.
constexpr std::uint32_t GatherBits(std::uint64_t bytes, int bit) {
  return std::uint32_t((((bytes >> bit) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
}

// Whether the sixteen cells of a row are all of one type.
inline bool UniformRow(const std::uint16_t* types) {
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi16(std::int16_t(types[0]));
  const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(types)), first);
  const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 8)), first);
  return _mm_movemask_epi8(_mm_and_si128(low, high)) == 0xFFFF;
#else
  unsigned differs = 0;
  for (int i = 1; i < Chunk::Size; ++i) differs |= unsigned(types[i] ^ types[0]);
  return differs == 0;
#endif
}

// Bit x is set where the types a[x] and b[x] of two rows of sixteen cells are the same.
inline std::uint32_t SameTypes(const std::uint16_t* a, const std::uint16_t* b) {
#if defined(__SSE2__)
  auto half = [&](int i) {
    return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
  };
  return std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(half(0), half(8))));
#else
  std::uint32_t same = 0;
  for (int x = 0; x < Chunk::Size; ++x) same |= std::uint32_t(a[x] == b[x]) << x;
  return same;
#endif
}

// Whether the `count` types from `types` are all alike; count is a multiple of 4.
inline bool UniformTypes(const std::uint16_t* types, int count) {
  int i = 0;
  unsigned differs = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi16(std::int16_t(types[0]));
  for (; i + 32 <= count; i += 32) {
    __m128i same = _mm_set1_epi8(-1);
    for (int k = 0; k < 32; k += 8)
      same = _mm_and_si128(same, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(types + i + k)), first));
    if (_mm_movemask_epi8(same) != 0xFFFF) return false;
  }
#endif
  for (; i < count; ++i) differs |= unsigned(types[i] ^ types[0]);
  return differs == 0;
}

}  // namespace

void ChunkMesher::Mesh(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  if (input.CentreEmpty) {
    out.Clear();
    return;
  }
  BuildMasks(input, visuals);
  out.OpaqueSides = OpaqueSides();
  _sinks[OpaqueSink].Begin(out.Of(MeshPass::Opaque));
  _sinks[CutoutSink].Begin(out.Of(MeshPass::Cutout));
  _sinks[TransparentSink].Begin(out.Of(MeshPass::Transparent));
  _sinks[PlantSink].Begin(_plants);
  MeshOpaque(input, visuals, out);
  MeshSpecial(input, visuals);
  for (QuadSink& sink : _sinks) sink.Finish();
  auto& cutout = out.Of(MeshPass::Cutout);
  out.CutoutPlantStart = int(cutout.size());
  cutout.insert(cutout.end(), _plants.begin(), _plants.end());
}

void ChunkMesher::QuadSink::Begin(std::vector<ChunkQuad>& target) {
  // A mesh being reused is written over in place: its quads need no fresh construction.
  Target = &target;
  Cursor = target.data();
  End = Cursor + target.size();
}

void ChunkMesher::QuadSink::Grow() {
  // Some slack keeps the calls few; Finish cuts it off again.
  const std::size_t used = std::size_t(Cursor - Target->data());
  Target->resize(used + 64);
  Cursor = Target->data() + used;
  End = Target->data() + Target->size();
}

void ChunkMesher::BuildMasks(const ChunkNeighbourhood& input, const BlockVisualTable& visuals) {
  constexpr int occluderBit = std::countr_zero(BlockVisualTable::Occluder);
  constexpr int specialBit = std::countr_zero(BlockVisualTable::Special);
  constexpr int waterBit = std::countr_zero(BlockVisualTable::Water);
  _specialRowCount = 0;
  _uniformLayers.fill(0);
#if defined(__SSE2__)
  constexpr int knownCapacity = 8;
  struct {
    __m128i Types[knownCapacity], Flags[knownCapacity];
    int Count = 0;
  } known;
#endif
  // The flag bytes of eight cells side by side; their bits are then gathered in one go.
  auto flagsOf = [&](auto typeAt) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return ((std::uint64_t(visuals.Flags(typeAt(I))) << (8 * I)) | ...);
    }(std::make_index_sequence<8>());
  };
  for (int y = -1; y <= Chunk::Size; ++y) {
    // Whole layers of one type (the air above the ground, the stone deep below) are filled in
    // at once; a layer of see-through cells still lists its rows one by one.
    if (const std::uint16_t* layer = input.TypeRow(y, -1); UniformTypes(layer, P * P)) {
      const std::uint32_t flags = visuals.Flags(layer[0]);
      _uniformLayers[std::size_t(y + 1)] = std::uint8_t(flags | UniformLayer);
      if (!(flags & BlockVisualTable::Special)) {
        constexpr std::uint32_t all = (1u << P) - 1u;
        const std::size_t start = std::size_t((y + 1) * P);
        std::fill_n(&_occluders[start], P, flags & BlockVisualTable::Occluder ? all : 0u);
        std::fill_n(&_special[start], P, 0u);
        std::fill_n(&_water[start], P, flags & BlockVisualTable::Water ? all : 0u);
        continue;
      }
    }
    for (int z = -1; z <= Chunk::Size; ++z) {
      const std::uint16_t* types = input.TypeRow(y, z);
      const bool centre = y >= 0 && z >= 0 && y < Chunk::Size && z < Chunk::Size;
      const std::uint32_t first = visuals.Flags(types[0]), last = visuals.Flags(types[P - 1]);
      // The padding cells at both ends come from the neighbours along x.
      auto ends = [&](int bit) { return ((first >> bit) & 1u) | ((last >> bit) & 1u) << (P - 1); };
      std::uint32_t occluders, special, water;
      if (UniformRow(types + 1)) {
        // Most rows are all one type (stone, air): those take one lookup and no bit gathering.
        const std::uint32_t flags = visuals.Flags(types[1]);
        auto spread = [&](int bit) { return ((0u - ((flags >> bit) & 1u)) & 0x1FFFEu) | ends(bit); };
        occluders = spread(occluderBit);
        special = spread(specialBit);
        water = spread(waterBit);
      } else {
#if defined(__SSE2__)
        // A chunk holds few types: a row's cells of each type met before are found with one
        // compare and take its flags at once. A row with a type not met yet is looked up cell
        // by cell, and its types are kept for the rows after it.
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 1));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 9));
        auto cellsOf = [&](__m128i type) { return _mm_packs_epi16(_mm_cmpeq_epi16(low, type), _mm_cmpeq_epi16(high, type)); };
        __m128i bytes = _mm_setzero_si128();
        unsigned covered = 0;
        for (int k = 0; k < known.Count && covered != 0xFFFFu; ++k) {
          const __m128i cells = cellsOf(known.Types[k]);
          covered |= unsigned(_mm_movemask_epi8(cells));
          bytes = _mm_or_si128(bytes, _mm_and_si128(cells, known.Flags[k]));
        }
        if (covered != 0xFFFFu) {
          bytes = _mm_set_epi64x(std::int64_t(flagsOf([types](int i) { return types[9 + i]; })),
                                 std::int64_t(flagsOf([types](int i) { return types[1 + i]; })));
          for (unsigned left = ~covered & 0xFFFFu; left && known.Count < knownCapacity;) {
            const std::uint16_t type = types[1 + Bit(left)];
            known.Types[known.Count] = _mm_set1_epi16(std::int16_t(type));
            known.Flags[known.Count] = _mm_set1_epi8(char(visuals.Flags(type)));
            left &= ~unsigned(_mm_movemask_epi8(cellsOf(known.Types[known.Count])));
            ++known.Count;
          }
        }
        // Shifting bit b of every byte to the top lets one movemask collect all sixteen.
        auto cellBits = [&](auto bit) { return std::uint32_t(_mm_movemask_epi8(_mm_slli_epi16(bytes, 7 - bit.value))); };
        const __m128i others = _mm_set1_epi8(char(BlockVisualTable::Special | BlockVisualTable::Water));
        const bool seeThrough = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, others), _mm_setzero_si128())) != 0xFFFF;
#else
        const std::uint64_t low = flagsOf([types](int i) { return types[1 + i]; });
        const std::uint64_t high = flagsOf([types](int i) { return types[9 + i]; });
        auto cellBits = [&](auto bit) { return GatherBits(low, bit.value) | GatherBits(high, bit.value) << 8; };
        constexpr std::uint64_t others = std::uint64_t(BlockVisualTable::Special | BlockVisualTable::Water) * 0x0101010101010101ull;
        const bool seeThrough = ((low | high) & others) != 0;
#endif
        auto mask = [&](auto bit) { return cellBits(bit) << 1 | ends(bit.value); };
        occluders = mask(std::integral_constant<int, occluderBit>());
        // Rows without see-through cells or water (most) skip gathering those bits.
        if (seeThrough) {
          special = mask(std::integral_constant<int, specialBit>());
          water = mask(std::integral_constant<int, waterBit>());
        } else {
          special = ends(specialBit);
          water = ends(waterBit);
        }
      }
      _occluders[std::size_t((y + 1) * P + (z + 1))] = occluders;
      _special[std::size_t((y + 1) * P + (z + 1))] = special;
      _water[std::size_t((y + 1) * P + (z + 1))] = water;
      // Centre rows with special cells are listed for MeshSpecial.
      if (centre) {
        _specialRows[std::size_t(_specialRowCount)] = std::uint8_t(y * Chunk::Size + z);
        _specialRowCount += (special & 0x1FFFEu) != 0;
      }
    }
  }
}

std::uint8_t ChunkMesher::OpaqueSides() const {
  constexpr std::uint32_t all = 0xFFFFu, first = 1u, last = 1u << (Chunk::Size - 1);
  auto cells = [&](int y, int z) { return (_occluders[std::size_t((y + 1) * P + (z + 1))] >> 1) & all; };
  std::uint32_t top = all, bottom = all, north = all, south = all, east = last, west = first;
  for (int i = 0; i < Chunk::Size; ++i) {
    top &= cells(Chunk::Size - 1, i);
    bottom &= cells(0, i);
    north &= cells(i, Chunk::Size - 1);
    south &= cells(i, 0);
    for (int j = 0; j < Chunk::Size; ++j) {
      east &= cells(i, j);
      west &= cells(i, j);
    }
  }
  // In CubeFace order: top, bottom, north (+z), south, east (+x), west.
  return std::uint8_t((top == all ? 1u : 0u) | (bottom == all ? 2u : 0u) | (north == all ? 4u : 0u) |
                      (south == all ? 8u : 0u) | (east == last ? 16u : 0u) | (west == first ? 32u : 0u));
}

void ChunkMesher::MeshOpaque(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out) {
  auto row = [&](int y, int z) { return (_occluders[std::size_t((y + 1) * P + (z + 1))] >> 1) & 0xFFFFu; };
  // Only rows with faces are listed, so the emitting loops skip the rest.
  std::array<int, CubeFaceCount> counts{};
  auto layer = [&](int y) { return _uniformLayers[std::size_t(y + 1)]; };
  constexpr std::uint8_t solid = UniformLayer | BlockVisualTable::Occluder;
  for (int y = 0; y < Chunk::Size; ++y) {
    // A layer of one type without cubes has no faces, nor has one of cubes between two more.
    if ((layer(y) & solid) == UniformLayer || ((layer(y - 1) & layer(y) & layer(y + 1) & solid) == solid)) continue;
    for (int z = 0; z < Chunk::Size; ++z) {
      const std::size_t r = std::size_t(y * Chunk::Size + z);
      const std::uint32_t full = _occluders[std::size_t((y + 1) * P + (z + 1))];
      const std::uint32_t cells = (full >> 1) & 0xFFFFu;
      const std::uint32_t up = row(y + 1, z), down = row(y - 1, z), north = row(y, z + 1), south = row(y, z - 1);
      // Cells walled in on all six sides, as deep underground, have nothing to show. Their
      // masks were left empty by the last mesh, as merging needs of every row.
      if (!(cells & ~(up & down & north & south & (full >> 2) & full))) continue;
      auto keep = [&](int face, std::uint32_t faces) {
        _faces[std::size_t(face)][r] = std::uint16_t(faces);
        _faceRows[std::size_t(face)][std::size_t(counts[std::size_t(face)])] = std::uint8_t(r);
        counts[std::size_t(face)] += faces != 0;
      };
      keep(0, cells & ~up);
      keep(1, cells & ~down);
      keep(2, cells & ~north);
      keep(3, cells & ~south);
      keep(4, cells & ~((full >> 2) & 0xFFFFu));
      keep(5, cells & ~(full & 0xFFFFu));
    }
  }
  const QuadSink& sink = _sinks[OpaqueSink];
  auto start = [&](int face) { out.OpaqueFaceStart[std::size_t(face)] = sink.Quads(); };
  start(0);
  EmitOpaqueFaces<0>(input, visuals, counts[0]);
  start(1);
  EmitOpaqueFaces<1>(input, visuals, counts[1]);
  start(2);
  EmitOpaqueFaces<2>(input, visuals, counts[2]);
  start(3);
  EmitOpaqueFaces<3>(input, visuals, counts[3]);
  start(4);
  EmitOpaqueFaces<4>(input, visuals, counts[4]);
  start(5);
  EmitOpaqueFaces<5>(input, visuals, counts[5]);
  start(6);
}

template <int Face>
void ChunkMesher::EmitOpaqueFaces(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, int rowCount) {
  auto& faces = _faces[std::size_t(Face)];
  const auto& rows = _faceRows[std::size_t(Face)];
  // A local copy keeps the cursor in a register; it goes back when the faces are done.
  QuadSink out = _sinks[OpaqueSink];
  // Every face's shading first: a face merges only with neighbours shaded the same, and only
  // along the tangents its shading does not change along.
  for (int i = 0; i < rowCount; ++i) {
    const int r = rows[std::size_t(i)];
    const int y = r / Chunk::Size, z = r % Chunk::Size;
    const ShadeOf<Face> shade = ShadeRow<Face>(y, z);
    std::uint16_t* shading = &_shading[std::size_t(Chunk::Index(0, y, z))];
    const std::uint32_t mask = faces[std::size_t(r)];
    for (std::uint32_t lit = mask & shade.Lit; lit; lit &= lit - 1) shading[Bit(lit)] = Lit;
    for (std::uint32_t shaded = mask & ~shade.Lit; shaded; shaded &= shaded - 1) {
      const int x = Bit(shaded);
      shading[x] = std::uint16_t(shade.At(x));
    }
  }
  // Masks of faces along x run along x already; tops and bottoms grow over z, north and
  // south over y.
  if constexpr (Face <= 3) {
    for (int i = 0; i < rowCount; ++i) {
      const int r = rows[std::size_t(i)];
      const int y = r / Chunk::Size, z = r % Chunk::Size;
      if (!faces[std::size_t(r)]) continue;
      const Voxel* cells = input.CentreRow(y, z);
      const std::uint16_t* shades = &_shading[std::size_t(Chunk::Index(0, y, z))];
      if constexpr (Face <= 1) MergeFaces<Face>(&faces[std::size_t(r)], 1, Chunk::Size - z, cells, shades, 0, y, z, visuals, out);
      else MergeFaces<Face>(&faces[std::size_t(r)], Chunk::Size, Chunk::Size - y, cells, shades, 0, y, z, visuals, out);
    }
  } else {
    // East and west faces lie across x: turned into rows along z for each x, they grow over y.
    std::uint32_t planes = 0;
    for (int i = 0; i < rowCount; ++i) {
      const int r = rows[std::size_t(i)];
      const int y = r / Chunk::Size, z = r % Chunk::Size;
      std::uint32_t mask = faces[std::size_t(r)];
      faces[std::size_t(r)] = 0;
      planes |= mask;
      for (; mask; mask &= mask - 1) _acrossX[std::size_t(Bit(mask) * Chunk::Size + y)] |= std::uint16_t(1u << z);
    }
    for (; planes; planes &= planes - 1) {
      const int x = Bit(planes);
      std::uint16_t* plane = &_acrossX[std::size_t(x * Chunk::Size)];
      for (int y = 0; y < Chunk::Size; ++y)
        if (plane[y])
          MergeFaces<Face>(&plane[y], 1, Chunk::Size - y, &input.Centre(x, y, 0), &_shading[std::size_t(Chunk::Index(x, y, 0))], x, y,
                           0, visuals, out);
    }
  }
  _sinks[OpaqueSink] = out;
}

template <int Face>
void ChunkMesher::MergeFaces(std::uint16_t* masks, int maskStride, int rowsLeft, const Voxel* cells, const std::uint16_t* shades, int x,
                             int y, int z, const BlockVisualTable& visuals, QuadSink& out) {
  // The mask's bits run along one axis, its following rows along another (see EmitOpaqueFaces).
  constexpr int bitAxis = Face <= 3 ? 0 : 2, rowAxis = Face <= 1 ? 2 : 1;
  constexpr int strides[3] = {1, Chunk::Layer, Chunk::Size};
  constexpr int bitStride = strides[bitAxis], rowStride = strides[rowAxis];
  // The shading bits that let a face stretch along the mask's bits and over its rows.
  constexpr FaceAxes f = kFaces[Face];
  constexpr Shading flatAlongBits = f.U[bitAxis] != 0 ? FlatAlongU : FlatAlongV;
  constexpr Shading flatAlongRows = f.U[rowAxis] != 0 ? FlatAlongU : FlatAlongV;
  std::uint32_t mask = masks[0];
  masks[0] = 0;
  while (mask) {
    const int a = Bit(mask);
    const Voxel* first = cells + a * bitStride;
    const std::uint16_t* firstShade = shades + a * bitStride;
    const Shading shading = *firstShade;
    // Whether the cell `offset` from the first looks the same (its face bit already checked).
    auto same = [&](int offset) { return firstShade[offset] == shading && SameLook(first[offset], *first); };
    // The faces that follow without a gap are candidates; the run ends at another look.
    const int limit = shading & flatAlongBits ? Bit(~(mask >> a)) : 1;
    int length = 1;
    while (length < limit && same(length * bitStride)) ++length;
    const std::uint32_t run = ((1u << length) - 1u) << a;
    mask &= ~run;
    // Then the rows after it, as long as each holds the same run of the same look.
    int depth = 1;
    for (const int depthLimit = shading & flatAlongRows ? rowsLeft : 1; depth < depthLimit; ++depth) {
      std::uint16_t& next = masks[depth * maskStride];
      if ((next & run) != run) break;
      const int nextRow = depth * rowStride;
      int k = 0;
      while (k < length && same(nextRow + k * bitStride)) ++k;
      if (k < length) break;
      // A row whose run of that look reaches further takes it whole itself: taking part of it
      // would leave its ends as quads of their own.
      const bool before = a > 0 && ((next >> (a - 1)) & 1u) && same(nextRow - bitStride);
      const bool after = a + length < Chunk::Size && ((next >> (a + length)) & 1u) && same(nextRow + length * bitStride);
      if (before || after) break;
      next = std::uint16_t(next & ~run);
    }
    int span[3] = {1, 1, 1}, at[3] = {x, y, z};
    span[bitAxis] = length;
    span[rowAxis] = depth;
    at[bitAxis] += a;
    EmitQuad<Face>(at[0], at[1], at[2], span[0], span[1], span[2], shading, *first, visuals.Known(first->Type), out);
  }
}

void ChunkMesher::MeshSpecial(const ChunkNeighbourhood& input, const BlockVisualTable& visuals) {
  // A water surface being stretched along the current row.
  struct Surface {
    int X = 0, Length = 0, Top16 = 0;
    const Voxel* Cell = nullptr;
    const BlockVisual* Visual = nullptr;
    QuadSink* Out = nullptr;
  } run;
  auto flush = [&](int y, int z) {
    if (run.Length == 0) return;
    EmitWaterFace(0, run.X, y, z, run.Top16, *run.Cell, *run.Visual, *run.Out, run.Length);
    run.Length = 0;
  };
  auto row = [&](int y, int z) { return (Row(y, z) >> 1) & 0xFFFFu; };
  for (int i = 0; i < _specialRowCount; ++i) {
    const int y = _specialRows[std::size_t(i)] / Chunk::Size, z = _specialRows[std::size_t(i)] % Chunk::Size;
    std::uint32_t mask = (_special[std::size_t((y + 1) * P + (z + 1))] >> 1) & 0xFFFFu;
    // The faces of the row that no opaque cube hides, one mask per direction.
    const std::uint32_t full = Row(y, z);
    const std::uint32_t open[CubeFaceCount] = {mask & ~row(y + 1, z), mask & ~row(y - 1, z), mask & ~row(y, z + 1),
                                               mask & ~row(y, z - 1), mask & ~(full >> 2),   mask & ~full};
    // Water beside the row's cells, by direction: water shows no face against water.
    auto waterRow = [&](int y, int z) { return (_water[std::size_t((y + 1) * P + (z + 1))] >> 1) & 0xFFFFu; };
    const std::uint32_t fullWater = _water[std::size_t((y + 1) * P + (z + 1))];
    const std::uint32_t wet[CubeFaceCount] = {waterRow(y + 1, z), waterRow(y - 1, z), waterRow(y, z + 1),
                                              waterRow(y, z - 1), fullWater >> 2,      fullWater};
    // A see-through cube shows no face against a cube of its own kind (leaves in a crown,
    // panes of one window): the row's types against the six rows beside it.
    const std::uint16_t* types = input.TypeRow(y, z) + 1;
    const std::uint32_t alike[CubeFaceCount] = {SameTypes(types, input.TypeRow(y + 1, z) + 1), SameTypes(types, input.TypeRow(y - 1, z) + 1),
                                                SameTypes(types, input.TypeRow(y, z + 1) + 1), SameTypes(types, input.TypeRow(y, z - 1) + 1),
                                                SameTypes(types, types + 1),                   SameTypes(types, types - 1)};
    // See-through cubes take their shading from the rows around, read once per row.
    bool shaded = false;
    ShadeOf<0> top;
    ShadeOf<1> bottom;
    ShadeOf<2> north;
    ShadeOf<3> south;
    ShadeOf<4> east;
    ShadeOf<5> west;
    const Voxel* cells = input.CentreRow(y, z);
    for (; mask; mask &= mask - 1) {
      const int x = Bit(mask);
      const Voxel& voxel = cells[x];
      const BlockVisual& visual = visuals.Known(voxel.Type);
      // The opaque pass keeps only cubes, grouped by direction.
      QuadSink& target = _sinks[visual.Pass == MeshPass::Transparent ? TransparentSink : CutoutSink];
      if (visual.Kind == BlockVisual::Shape::Cross) {
        EmitCross(x, y, z, voxel, visual, visual.Pass == MeshPass::Transparent ? target : _sinks[PlantSink]);
        continue;
      }
      const bool water = visual.Kind == BlockVisual::Shape::Water;
      if (!water) {
        if (!shaded) {
          top = ShadeRow<0>(y, z);
          bottom = ShadeRow<1>(y, z);
          north = ShadeRow<2>(y, z);
          south = ShadeRow<3>(y, z);
          east = ShadeRow<4>(y, z);
          west = ShadeRow<5>(y, z);
          shaded = true;
        }
        EmitSpecialCubeFace<0>(x, y, z, open[0] & ~alike[0], top, voxel, visual, target);
        EmitSpecialCubeFace<1>(x, y, z, open[1] & ~alike[1], bottom, voxel, visual, target);
        EmitSpecialCubeFace<2>(x, y, z, open[2] & ~alike[2], north, voxel, visual, target);
        EmitSpecialCubeFace<3>(x, y, z, open[3] & ~alike[3], south, voxel, visual, target);
        EmitSpecialCubeFace<4>(x, y, z, open[4] & ~alike[4], east, voxel, visual, target);
        EmitSpecialCubeFace<5>(x, y, z, open[5] & ~alike[5], west, voxel, visual, target);
        continue;
      }
      // Without water above, the surface is lowered to the cell's level and always shows.
      const bool lowered = !((wet[0] >> x) & 1u);
      const int top16 = !lowered ? 16 : voxel.WaterLevel == 0 ? 15 : (voxel.WaterLevel > 15 ? 15 : voxel.WaterLevel);
      for (int face = 0; face < CubeFaceCount; ++face) {
        // Water against water or an opaque cube shows no face.
        const bool shows = (face == 0 && lowered) || (((open[face] & ~wet[face]) >> x) & 1u);
        if (!shows) continue;
        if (face == 0) {
          const bool extends = run.Length > 0 && run.X + run.Length == x && run.Top16 == top16 &&
                               SameLook(*run.Cell, voxel);
          if (extends) {
            ++run.Length;
          } else {
            flush(y, z);
            run = {x, 1, top16, &voxel, &visual, &target};
          }
          continue;
        }
        EmitWaterFace(face, x, y, z, top16, voxel, visual, target);
      }
    }
    flush(y, z);
  }
}

template <int Face>
void ChunkMesher::EmitSpecialCubeFace(int x, int y, int z, std::uint32_t visible, const ShadeOf<Face>& shade, const Voxel& voxel,
                                      const BlockVisual& visual, QuadSink& out) const {
  if ((visible >> x) & 1u) EmitQuad<Face>(x, y, z, 1, 1, 1, shade.At(x), voxel, visual, out);
}

template <int Face>
inline ChunkMesher::ShadeOf<Face> ChunkMesher::ShadeRow(int y, int z) const {
  if constexpr (Face <= 3) return ShadeAlongX<Face>(y, z);
  else return Shade<Face>(y, z);
}

template <int Face>
inline ChunkMesher::RowShade ChunkMesher::Shade(int y, int z) const {
  constexpr FaceAxes f = kFaces[Face];
  auto cells = [&](int su, int sv) {
    const int dx = f.N[0] + su * f.U[0] + sv * f.V[0];
    const int dy = f.N[1] + su * f.U[1] + sv * f.V[1];
    const int dz = f.N[2] + su * f.U[2] + sv * f.V[2];
    return (_occluders[std::size_t((y + dy + 1) * P + (z + dz + 1))] >> (1 + dx)) & 0xFFFFu;
  };
  auto word = [](std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) { return a | b << 16 | c << 32 | d << 48; };
  RowShade s{word(cells(-1, 0), cells(1, 0), cells(0, -1), cells(0, 1)), word(cells(-1, -1), cells(1, -1), cells(1, 1), cells(-1, 1)), 0};
  const std::uint64_t any = s.Sides | s.Diagonals;
  s.Lit = ~std::uint32_t(any | any >> 16 | any >> 32 | any >> 48) & 0xFFFFu;
  return s;
}

template <int Face>
inline ChunkMesher::AlongXShade ChunkMesher::ShadeAlongX(int y, int z) const {
  constexpr FaceAxes f = kFaces[Face];
  constexpr bool horizontal = Face <= 1;
  auto row = [&](int b) {
    const int dy = f.N[1] + (horizontal ? 0 : b), dz = f.N[2] + (horizontal ? b : 0);
    return _occluders[std::size_t((y + dy + 1) * P + (z + dz + 1))];
  };
  const std::uint32_t minus = row(-1), middle = row(0), plus = row(1);
  AlongXShade s{minus | std::uint64_t(middle) << 20 | std::uint64_t(plus) << 40, 0, kAlongX[std::size_t(Face)].data()};
  const std::uint32_t any = minus | middle | plus;
  s.Lit = ~(any | any >> 1 | any >> 2) & 0xFFFFu;
  return s;
}

ChunkMesher::Shading ChunkMesher::AlongXShade::At(int x) const {
  // Bits x..x+2 of the three rows land side by side at bit 48 of the product, without carries.
  return Table[(((Rows >> x) & 0x0000070000700007ull) * 0x0001000080004000ull) >> 48];
}

ChunkMesher::Shading ChunkMesher::RowShade::At(int x) const {
  // Bits 0, 16, 32 and 48 land side by side at bit 48 of the product, without carries.
  auto four = [x](std::uint64_t word) {
    return unsigned((((word >> x) & 0x0001000100010001ull) * 0x0001000200040008ull) >> 48);
  };
  return kShading[four(Sides) | four(Diagonals) << 4];
}

template <int Face>
inline void ChunkMesher::EmitQuad(int x, int y, int z, int spanX, int spanY, int spanZ, Shading shading, const Voxel& voxel,
                                  const BlockVisual& visual, QuadSink& out) {
  constexpr FaceAxes f = kFaces[Face];
  const int bx = x + (f.N[0] > 0), by = y + (f.N[1] > 0), bz = z + (f.N[2] > 0);
  // The tangents are axes in the positive sense: each takes the span along its axis.
  const int sizeU = f.U[0] * spanX + f.U[1] * spanY + f.U[2] * spanZ, sizeV = f.V[0] * spanX + f.V[1] * spanY + f.V[2] * spanZ;
  ChunkQuad* quad = out.Quad();
  quad->Position = ChunkQuad::PackPosition(bx, by, bz, sizeU, sizeV, Face);
  quad->Surface = ChunkQuad::PackSurface(visual.Layers[std::size_t(Face)], shading & 0x1FFu);
  quad->Tint = Multiply(voxel.Tint, visual.Tint);
}

void ChunkMesher::EmitWaterFace(int face, int x, int y, int z, int top16, const Voxel& voxel, const BlockVisual& visual,
                                QuadSink& out, int length) {
  const FaceAxes& f = kFaces[face];
  const int sizeU = f.U[0] != 0 ? length : 1, sizeV = f.V[0] != 0 ? length : 1;
  const int bx = x + (f.N[0] > 0), by = y + (f.N[1] > 0), bz = z + (f.N[2] > 0);
  ChunkQuad* quad = out.Quad();
  quad->Position = ChunkQuad::PackPosition(bx, by, bz, sizeU, sizeV, face, 16 - top16);
  quad->Surface = ChunkQuad::PackSurface(visual.Layers[std::size_t(face)], ChunkQuad::Lit);
  quad->Tint = Multiply(voxel.Tint, visual.Tint);
}

void ChunkMesher::EmitCross(int x, int y, int z, const Voxel& voxel, const BlockVisual& visual, QuadSink& out) {
  // Two planes through the cell's diagonals; the cutout pass draws them from both sides.
  const Color32 tint = Multiply(voxel.Tint, visual.Tint);
  const std::uint32_t surface = ChunkQuad::PackSurface(visual.Layers[0], ChunkQuad::Lit);
  *out.Quad() = {ChunkQuad::PackPosition(x, y, z, 1, 1, ChunkQuad::CrossFace), surface, tint};
  *out.Quad() = {ChunkQuad::PackPosition(x + 1, y, z, 1, 1, ChunkQuad::CrossFace + 1), surface, tint};
}

}  // namespace Stonemere
