#pragma once
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/render/BlockVisualTable.h"
#include "platform/render/ChunkMesh.h"
#include "platform/render/ChunkNeighbourhood.h"

namespace Stonemere {

// Turns a chunk with its neighbour shell into quads: faces next to an opaque cube are culled
// (across chunk borders too), each corner gets an ambient occlusion value from the three
// cells beside it, and faces go to the opaque, cutout or transparent pass of their type.
// Every face is culled 16 at a time with bit masks of the opaque cells, and shaded from those
// masks; only the rows that have faces are visited. Opaque faces of one look and the same
// corner shading merge into rectangles along the axes their shading does not change along, so
// open ground and walls cost a few quads. A mesh passed in again is written over in place. Keeps
// scratch space: use one mesher per thread.
class ChunkMesher {
 public:
  void Mesh(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out);
  // After meshing a chunk that is not empty: which cells of its row y, z are opaque cubes,
  // bit x for cell x.
  std::uint32_t OpaqueRow(int y, int z) const { return (Row(y, z) >> 1) & 0xFFFFu; }

  // Ambient occlusion of a corner from its two side cells and the diagonal cell: 0 darkest .. 3.
  static constexpr int CornerOcclusion(bool side1, bool side2, bool corner) {
    return side1 && side2 ? 0 : 3 - (int(side1) + int(side2) + int(corner));
  }

 private:
  static constexpr int P = ChunkNeighbourhood::Padded;
  // Quads of one pass, written in place through a cursor: a reused mesh is written over
  // without constructing its quads again, the pass only grows when a quad finds no room,
  // and it is cut to what was written at the end.
  struct QuadSink {
    std::vector<ChunkQuad>* Target = nullptr;
    ChunkQuad* Cursor = nullptr;
    ChunkQuad* End = nullptr;
    void Begin(std::vector<ChunkQuad>& target);
    // Room for the next quad.
    ChunkQuad* Quad() {
      if (Cursor == End) [[unlikely]]
        Grow();
      return Cursor++;
    }
    [[gnu::noinline]] void Grow();
    int Quads() const { return int(Cursor - Target->data()); }
    void Finish() { Target->resize(std::size_t(Cursor - Target->data())); }
  };
  enum Sink { OpaqueSink, CutoutSink, TransparentSink, PlantSink, SinkCount };

  std::uint32_t Row(int y, int z) const { return _occluders[std::size_t((y + 1) * P + (z + 1))]; }
  void BuildMasks(const ChunkNeighbourhood& input, const BlockVisualTable& visuals);
  // Which of the six outer layers are all opaque cubes (ChunkMesh::OpaqueSides).
  std::uint8_t OpaqueSides() const;
  void MeshOpaque(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, ChunkMesh& out);
  void MeshSpecial(const ChunkNeighbourhood& input, const BlockVisualTable& visuals);
  // A face's shading: the occlusion of corners 0..3 in two bits each, bit 8 set when the
  // face is split along its other diagonal (as ChunkQuad::PackSurface takes them), bits 9 and
  // 10 when it is the same at both ends along the tangent U or V, so equal faces that way may
  // share a quad.
  using Shading = std::uint32_t;
  static constexpr Shading FlatAlongU = 1u << 9, FlatAlongV = 1u << 10;
  static constexpr Shading Lit = ChunkQuad::Lit | FlatAlongU | FlatAlongV;
  // The eight cells around the faces of a row in the layer in front of them, as masks whose
  // bit x belongs to the face of cell x: sides along the face's tangents, then the diagonals.
  struct RowShade {
    // Sides U-, U+, V-, V+ in bits 0, 16, 32 and 48 (plus x) of one word, the diagonals
    // (-,-), (+,-), (+,+), (-,+) likewise in another.
    std::uint64_t Sides, Diagonals;
    std::uint32_t Lit;  // faces none of the eight darken
    Shading At(int x) const;
  };

  template <int Face>
  [[gnu::always_inline]] RowShade Shade(int y, int z) const;
  // Faces along x (tops, bottoms, north, south) find their eight cells in three rows of the
  // layer in front: bits x-1, x, x+1 of each give a face's shading in one table lookup.
  struct AlongXShade {
    // The padded rows (bit x+1 is cell x) at bits 0, 20 and 40 of one word.
    std::uint64_t Rows;
    std::uint32_t Lit;
    const std::uint16_t* Table;
    Shading At(int x) const;
  };
  template <int Face>
  [[gnu::always_inline]] AlongXShade ShadeAlongX(int y, int z) const;
  template <int Face>
  using ShadeOf = std::conditional_t<(Face <= 3), AlongXShade, RowShade>;
  template <int Face>
  [[gnu::always_inline]] ShadeOf<Face> ShadeRow(int y, int z) const;
  // A face, or equal faces merged into one quad spanning that many cells along x, y and z
  // (1 along the normal); its texture repeats once per cell.
  template <int Face>
  [[gnu::always_inline]] static void EmitQuad(int x, int y, int z, int spanX, int spanY, int spanZ, Shading shading, const Voxel& voxel,
                                              const BlockVisual& visual, QuadSink& out);
  // Shades every face of the direction, then merges them into rectangles of one look and shading.
  template <int Face>
  void EmitOpaqueFaces(const ChunkNeighbourhood& input, const BlockVisualTable& visuals, int rowCount);
  // Grows the faces of masks[0] into rectangles: along the mask's bits first (cells at `cells`,
  // their shading at `shades`, the row's first cell being x, y, z), then over the following
  // rowsLeft - 1 masks, maskStride apart, while each holds the same run in the same look and
  // shading. Clears what it takes.
  template <int Face>
  static void MergeFaces(std::uint16_t* masks, int maskStride, int rowsLeft, const Voxel* cells, const std::uint16_t* shades, int x,
                         int y, int z, const BlockVisualTable& visuals, QuadSink& out);
  // A face of a see-through cube (leaves, glass) when `visible` has its bit: neither an opaque
  // cube nor a cube of its own kind hides it.
  template <int Face>
  void EmitSpecialCubeFace(int x, int y, int z, std::uint32_t visible, const ShadeOf<Face>& shade, const Voxel& voxel,
                           const BlockVisual& visual, QuadSink& out) const;
  // `length` > 1 only for tops: a run of equal water surface along x in one quad.
  static void EmitWaterFace(int face, int x, int y, int z, int top16, const Voxel& voxel, const BlockVisual& visual,
                            QuadSink& out, int length = 1);
  static void EmitCross(int x, int y, int z, const Voxel& voxel, const BlockVisual& visual, QuadSink& out);

  // Bit x+1 of row (y+1)*P + (z+1) is set when the cell occludes; the same for "special" cells.
  std::array<std::uint32_t, P * P> _occluders{};
  std::array<std::uint32_t, P * P> _special{};
  std::array<std::uint32_t, P * P> _water{};
  // Per padded layer (y + 1): UniformLayer with the flags of its one type when every cell of
  // it, shell included, is of that type; otherwise 0.
  static constexpr std::uint8_t UniformLayer = 0x80;
  std::array<std::uint8_t, P> _uniformLayers{};
  std::array<std::uint8_t, Chunk::Size * Chunk::Size> _specialRows{};  // centre rows (y * 16 + z) with special cells
  int _specialRowCount = 0;
  // Faces to draw per centre row (y * 16 + z) and face, one bit per x. Merging takes them
  // out as it goes, so they are all empty between meshes.
  std::array<std::array<std::uint16_t, Chunk::Size * Chunk::Size>, CubeFaceCount> _faces{};
  // East and west faces turned across: row x * 16 + y, one bit per z. Zero between uses.
  std::array<std::uint16_t, Chunk::Size * Chunk::Size> _acrossX{};
  // The shading of the faces of the direction being meshed, by cell (Chunk::Index); read only
  // where a face mask has the cell's bit.
  std::array<std::uint16_t, Chunk::Volume> _shading{};
  // Per face, the centre rows whose mask above is not empty, in order.
  std::array<std::array<std::uint8_t, Chunk::Size * Chunk::Size>, CubeFaceCount> _faceRows{};
  std::array<QuadSink, SinkCount> _sinks;
  std::vector<ChunkQuad> _plants;  // crossed quads, put at the end of the cutout pass
};

}  // namespace Stonemere
