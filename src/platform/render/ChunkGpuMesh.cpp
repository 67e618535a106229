#include "platform/render/ChunkGpuMesh.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace Stonemere {

ChunkGpuMesh::~ChunkGpuMesh() {
  GpuCommands::Release([gl = _gl] {
    for (unsigned& vao : gl->VertexArrays)
      if (vao) glDeleteVertexArrays(1, &vao);
    if (gl->Buffer) glDeleteBuffers(1, &gl->Buffer);
  });
}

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

void ChunkGpuMesh::Upload(std::shared_ptr<const ChunkMesh> mesh, SharedGpuName quadIndices) {
  _faceStart = mesh->OpaqueFaceStart;
  _plantStart = mesh->CutoutPlantStart;
  for (int p = 0; p < MeshPassCount; ++p) _quads[std::size_t(p)] = mesh->QuadCount(MeshPass(p));
  GpuCommands::Keep([gl = _gl, mesh = std::move(mesh), quadIndices = std::move(quadIndices)] {
    if (!gl->Buffer) glGenBuffers(1, &gl->Buffer);
    std::size_t total = 0;
    for (const auto& pass : mesh->Passes) total += pass.size();
    glBindBuffer(GL_ARRAY_BUFFER, gl->Buffer);
    const std::size_t storage = StorageFor(gl->Capacity, total * sizeof(ChunkVertex));
    if (storage != gl->Capacity) {
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(storage), nullptr, GL_STATIC_DRAW);
      gl->Capacity = storage;
    }
    std::size_t offset = 0;
    for (int p = 0; p < MeshPassCount; ++p) {
      const auto& vertices = mesh->Passes[std::size_t(p)];
      if (vertices.empty()) continue;
      const std::size_t bytes = vertices.size() * sizeof(ChunkVertex);
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), vertices.data());
      unsigned& vao = gl->VertexArrays[std::size_t(p)];
      if (!vao) glGenVertexArrays(1, &vao);
      glBindVertexArray(vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices->Id);
      const auto at = [&](std::size_t field) { return reinterpret_cast<const void*>(offset + field); };
      glEnableVertexAttribArray(0);
      glVertexAttribIPointer(0, 1, GL_UNSIGNED_INT, sizeof(ChunkVertex), at(offsetof(ChunkVertex, Position)));
      glEnableVertexAttribArray(1);
      glVertexAttribIPointer(1, 1, GL_UNSIGNED_INT, sizeof(ChunkVertex), at(offsetof(ChunkVertex, Surface)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ChunkVertex), at(offsetof(ChunkVertex, Tint)));
      glBindVertexArray(0);
      offset += bytes;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  });
}

int ChunkGpuMesh::DrawRange(MeshPass pass, int firstQuad, int quads) const {
  if (quads <= 0) return 0;
  GpuCommands::Run([gl = _gl, pass, firstQuad, quads] {
    glBindVertexArray(gl->VertexArrays[std::size_t(pass)]);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t(firstQuad) * 6 * sizeof(std::uint32_t)));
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
  for (int f = 0; f < CubeFaceCount;) {
    if (!(faces & (1u << f))) {
      ++f;
      continue;
    }
    int last = f;
    while (last + 1 < CubeFaceCount && (faces & (1u << (last + 1)))) ++last;
    const int first = _faceStart[std::size_t(f)], end = _faceStart[std::size_t(last) + 1];
    if (end > first) {
      ranges.Counts[ranges.Count] = (end - first) * 6;
      ranges.Offsets[ranges.Count] = reinterpret_cast<const void*>(std::uintptr_t(first) * 6 * sizeof(std::uint32_t));
      ++ranges.Count;
      quads += end - first;
    }
    f = last + 1;
  }
  if (ranges.Count == 0) return 0;
  GpuCommands::Run([gl = _gl, ranges] {
    // OpenGL ES 3.0 has no multi-draw without an extension: there the ranges go one by one.
    static const bool multiDraw = epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_EXT_multi_draw_arrays");
    glBindVertexArray(gl->VertexArrays[0]);
    if (ranges.Count > 1 && multiDraw) {
      glMultiDrawElements(GL_TRIANGLES, ranges.Counts, GL_UNSIGNED_INT, ranges.Offsets, ranges.Count);
      return;
    }
    for (GLsizei i = 0; i < ranges.Count; ++i) glDrawElements(GL_TRIANGLES, ranges.Counts[i], GL_UNSIGNED_INT, ranges.Offsets[i]);
  });
  return quads;
}

}  // namespace Stonemere
