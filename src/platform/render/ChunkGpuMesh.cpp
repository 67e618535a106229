/*
 * Keeps a chunk's quads in a texture and draws ranges of them. Upload works out the counts and
 * pass starts at once and leaves the GL work to a command; the draw methods turn quad ranges into
 * index ranges with those numbers. The commands capture the shared GL names and copies of the
 * numbers, not the mesh object itself. Before the first Upload all counts are zero, so drawing
 * does nothing.
 */
#include "platform/render/ChunkGpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>

namespace Stonemere {

ChunkGpuMesh::~ChunkGpuMesh() {
  // The command holds its own reference to the names, which therefore outlive this object until it
  // is done with them. Zero means never created.
  _gpu.Release([gl = _gl] {
    if (gl->VertexArray) glDeleteVertexArrays(1, &gl->VertexArray);
    if (gl->Texture) glDeleteTextures(1, &gl->Texture);
  });
}

// From capacity 0, 700 bytes get 768: 512 and 640 are too small. Storage of 768 is kept for 400
// bytes, but not for 384, which is exactly half.
std::size_t ChunkGpuMesh::StorageFor(std::size_t capacity, std::size_t bytes) {
  if (bytes <= capacity && bytes * 2 > capacity) return capacity;
  if (bytes == 0) return 0;
  // The smallest of 2^k, 1.25 * 2^k, 1.5 * 2^k and 1.75 * 2^k (from 256 bytes on) that holds it.
  std::size_t power = 256;
  while (power * 2 <= bytes) power *= 2;
  if (power >= bytes) return power;
  for (std::size_t quarters = 5; quarters < 8; ++quarters)
    if (power / 4 * quarters >= bytes) return power / 4 * quarters;
  return power * 2;
}

namespace {

constexpr int kQuadsPerRow = ChunkGpuMesh::QuadsPerRow;

// Writes `count` quads into the bound texture from quad `first` on: the rest of a started
// row, whole rows, then the start of the last one.
void WriteQuads(const ChunkQuad* quads, int first, int count) {
  // `n` must be a multiple of `width`. The source pointer counts from `first`, as `quads` holds
  // only this pass.
  auto rows = [&](int quad, int n, int width) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, quad % kQuadsPerRow, quad / kQuadsPerRow, width, n / width, GL_RGB_INTEGER, GL_UNSIGNED_INT,
                    quads + (quad - first));
  };
  int at = first;
  const int end = first + count;
  // With first = 200 and count = 700, 56 quads finish row 0, 512 fill rows 1 and 2, and 132 start
  // row 3.
  if (at % kQuadsPerRow != 0) {
    const int n = std::min(end - at, kQuadsPerRow - at % kQuadsPerRow);
    rows(at, n, n);
    at += n;
  }
  if (const int whole = (end - at) / kQuadsPerRow * kQuadsPerRow; whole > 0) {
    rows(at, whole, kQuadsPerRow);
    at += whole;
  }
  if (at < end) rows(at, end - at, end - at);
}

// The chunk shader reads the quads from texture unit 1.
void BindQuads(unsigned vertexArray, unsigned texture) {
  glBindVertexArray(vertexArray);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Unit 0 is made active again so that later texture binds do not replace the quads on unit 1.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace

void ChunkGpuMesh::Upload(std::shared_ptr<const ChunkMesh> mesh, SharedGpuName quadIndices) {
  _faceStart = mesh->OpaqueFaceStart;
  _plantStart = mesh->CutoutPlantStart;
  int total = 0;
  for (int p = 0; p < MeshPassCount; ++p) {
    // Passes of 100, 40 and 10 quads start at 0, 100 and 140. The opaque pass starts at 0, so
    // _faceStart needs no offset in DrawOpaque.
    _passStart[std::size_t(p)] = total;
    _quads[std::size_t(p)] = mesh->QuadCount(MeshPass(p));
    total += _quads[std::size_t(p)];
  }
  _gpu.Keep([gl = _gl, mesh = std::move(mesh), quadIndices = std::move(quadIndices), total, starts = _passStart] {
    if (!gl->VertexArray) {
      // No attributes: the vertex array only holds the corners' numbers.
      glGenVertexArrays(1, &gl->VertexArray);
      glBindVertexArray(gl->VertexArray);
      // The vertex array records this binding, so it has to be bound first; the draws then need
      // only the vertex array.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices->Id);
      glBindVertexArray(0);
    }
    if (!gl->Texture) {
      glGenTextures(1, &gl->Texture);
      glBindTexture(GL_TEXTURE_2D, gl->Texture);
      // Integer textures are only complete unfiltered.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, gl->Texture);
    constexpr std::size_t rowBytes = std::size_t(kQuadsPerRow) * sizeof(ChunkQuad);
    const std::size_t storage = StorageFor(std::size_t(gl->Rows) * rowBytes, std::size_t(total) * sizeof(ChunkQuad));
    // Storage is rounded up to whole rows of 3072 bytes: 300 quads take 3600 bytes, get 4096 and
    // so two rows. New storage loses the old contents, which is fine because all passes are
    // written below.
    if (const int rows = int((storage + rowBytes - 1) / rowBytes); rows != gl->Rows) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB32UI, kQuadsPerRow, rows, 0, GL_RGB_INTEGER, GL_UNSIGNED_INT, nullptr);
      gl->Rows = rows;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int p = 0; p < MeshPassCount; ++p) {
      const auto& quads = mesh->Passes[std::size_t(p)];
      if (!quads.empty()) WriteQuads(quads.data(), starts[std::size_t(p)], int(quads.size()));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  });
}

int ChunkGpuMesh::DrawRange(MeshPass pass, int firstQuad, int quads) const {
  if (quads <= 0) return 0;
  _gpu.Run([gl = _gl, first = _passStart[std::size_t(pass)] + firstQuad, quads] {
    BindQuads(gl->VertexArray, gl->Texture);
    // Each quad has six 32-bit indices, so quad 140 starts at byte 140 * 6 * 4 = 3360.
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(std::uintptr_t(first) * 6 * sizeof(std::uint32_t)));
  });
  return quads;
}

int ChunkGpuMesh::Draw(MeshPass pass) const { return DrawRange(pass, 0, _quads[std::size_t(pass)]); }

int ChunkGpuMesh::DrawCutoutWithoutPlants() const { return DrawRange(MeshPass::Cutout, 0, _plantStart); }

int ChunkGpuMesh::DrawOpaque(unsigned faces) const {
  if (_quads[0] == 0) return 0;
  // Neighbouring visible directions go in one range, and all ranges in one call.
  struct Ranges {
    GLsizei Counts[CubeFaceCount];
    const void* Offsets[CubeFaceCount];
    GLsizei Count = 0;
  } ranges;
  int quads = 0;
  // Bits 0, 1 and 3 give two ranges, faces 0 to 1 and face 3. Joining works because neighbouring
  // faces' quads lie end to end in the texture.
  for (int f = 0; f < CubeFaceCount;) {
    if (!(faces & (1u << f))) {
      ++f;
      continue;
    }
    int last = f;
    while (last + 1 < CubeFaceCount && (faces & (1u << (last + 1)))) ++last;
    const int first = _faceStart[std::size_t(f)], end = _faceStart[std::size_t(last) + 1];
    // Directions without quads add no range, so `Count` may stay 0 even when bits are set.
    if (end > first) {
      ranges.Counts[ranges.Count] = (end - first) * 6;
      ranges.Offsets[ranges.Count] = reinterpret_cast<const void*>(std::uintptr_t(first) * 6 * sizeof(std::uint32_t));
      ++ranges.Count;
      quads += end - first;
    }
    f = last + 1;
  }
  if (ranges.Count == 0) return 0;
  // `ranges` is captured by value, so the command has its own counts and offsets.
  _gpu.Run([gl = _gl, ranges] {
    // OpenGL ES 3.0 has no multi-draw without an extension: there the ranges go one by one.
    static const bool multiDraw = epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_EXT_multi_draw_arrays");
    BindQuads(gl->VertexArray, gl->Texture);
    if (ranges.Count > 1 && multiDraw) {
      glMultiDrawElements(GL_TRIANGLES, ranges.Counts, GL_UNSIGNED_INT, ranges.Offsets, ranges.Count);
      return;
    }
    for (GLsizei i = 0; i < ranges.Count; ++i) glDrawElements(GL_TRIANGLES, ranges.Counts[i], GL_UNSIGNED_INT, ranges.Offsets[i]);
  });
  return quads;
}

}  // namespace Stonemere
