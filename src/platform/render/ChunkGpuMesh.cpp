#include "platform/render/ChunkGpuMesh.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace Stonemere {

ChunkGpuMesh::~ChunkGpuMesh() {
  for (unsigned& vao : _vertexArrays)
    if (vao) glDeleteVertexArrays(1, &vao);
  if (_buffer) glDeleteBuffers(1, &_buffer);
}

void ChunkGpuMesh::Upload(const ChunkMesh& mesh, unsigned quadIndices) {
  if (!_buffer) glGenBuffers(1, &_buffer);
  std::size_t total = 0;
  for (const auto& pass : mesh.Passes) total += pass.size();
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total * sizeof(ChunkVertex)), nullptr, GL_STATIC_DRAW);
  _faceStart = mesh.OpaqueFaceStart;
  _plantStart = mesh.CutoutPlantStart;
  std::size_t offset = 0;
  for (int p = 0; p < MeshPassCount; ++p) {
    const auto& vertices = mesh.Passes[std::size_t(p)];
    _quads[std::size_t(p)] = int(vertices.size() / 4);
    if (vertices.empty()) continue;
    const std::size_t bytes = vertices.size() * sizeof(ChunkVertex);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), vertices.data());
    unsigned& vao = _vertexArrays[std::size_t(p)];
    if (!vao) glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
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
}

void ChunkGpuMesh::Draw(MeshPass pass) const {
  const int quads = _quads[std::size_t(pass)];
  if (quads == 0) return;
  glBindVertexArray(_vertexArrays[std::size_t(pass)]);
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
}

void ChunkGpuMesh::DrawCutoutWithoutPlants() const {
  if (_plantStart <= 0) return;
  glBindVertexArray(_vertexArrays[std::size_t(MeshPass::Cutout)]);
  glDrawElements(GL_TRIANGLES, _plantStart * 6, GL_UNSIGNED_INT, nullptr);
}

void ChunkGpuMesh::DrawOpaque(unsigned faces) const {
  if (_quads[0] == 0) return;
  glBindVertexArray(_vertexArrays[0]);
  // The visible direction ranges go in one call.
  GLsizei counts[CubeFaceCount];
  const void* offsets[CubeFaceCount];
  GLsizei ranges = 0;
  for (int f = 0; f < CubeFaceCount;) {
    if (!(faces & (1u << f))) {
      ++f;
      continue;
    }
    // Neighbouring visible directions go in one draw.
    int last = f;
    while (last + 1 < CubeFaceCount && (faces & (1u << (last + 1)))) ++last;
    const int first = _faceStart[std::size_t(f)], end = _faceStart[std::size_t(last) + 1];
    if (end > first) {
      counts[ranges] = (end - first) * 6;
      offsets[ranges] = reinterpret_cast<const void*>(std::uintptr_t(first) * 6 * sizeof(std::uint32_t));
      ++ranges;
    }
    f = last + 1;
  }
  if (ranges == 1) glDrawElements(GL_TRIANGLES, counts[0], GL_UNSIGNED_INT, offsets[0]);
  else if (ranges > 1) glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, ranges);
}

}  // namespace Stonemere
