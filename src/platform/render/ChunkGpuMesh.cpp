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

namespace {

// Points the quad attributes of the bound vertex array at the quads from byte `offset` on.
void PointAtQuads(std::size_t offset) {
  const auto at = [&](std::size_t field) { return reinterpret_cast<const void*>(offset + field); };
  glVertexAttribIPointer(0, 1, GL_UNSIGNED_INT, sizeof(ChunkQuad), at(offsetof(ChunkQuad, Position)));
  glVertexAttribIPointer(1, 1, GL_UNSIGNED_INT, sizeof(ChunkQuad), at(offsetof(ChunkQuad, Surface)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ChunkQuad), at(offsetof(ChunkQuad, Tint)));
}

void DrawQuads(int quads) { glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, quads); }

}  // namespace

void ChunkGpuMesh::Upload(std::shared_ptr<const ChunkMesh> mesh) {
  _faceStart = mesh->OpaqueFaceStart;
  _plantStart = mesh->CutoutPlantStart;
  for (int p = 0; p < MeshPassCount; ++p) _quads[std::size_t(p)] = mesh->QuadCount(MeshPass(p));
  GpuCommands::Keep([gl = _gl, mesh = std::move(mesh)] {
    if (!gl->Buffer) glGenBuffers(1, &gl->Buffer);
    std::size_t total = 0;
    for (const auto& pass : mesh->Passes) total += pass.size();
    glBindBuffer(GL_ARRAY_BUFFER, gl->Buffer);
    const std::size_t storage = StorageFor(gl->Capacity, total * sizeof(ChunkQuad));
    if (storage != gl->Capacity) {
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(storage), nullptr, GL_STATIC_DRAW);
      gl->Capacity = storage;
    }
    std::size_t offset = 0;
    for (int p = 0; p < MeshPassCount; ++p) {
      const auto& quads = mesh->Passes[std::size_t(p)];
      if (quads.empty()) continue;
      const std::size_t bytes = quads.size() * sizeof(ChunkQuad);
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), quads.data());
      unsigned& vao = gl->VertexArrays[std::size_t(p)];
      if (!vao) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        for (unsigned a = 0; a < 3; ++a) {
          glEnableVertexAttribArray(a);
          glVertexAttribDivisor(a, 1);
        }
      }
      glBindVertexArray(vao);
      PointAtQuads(offset);
      glBindVertexArray(0);
      gl->PassOffsets[std::size_t(p)] = offset;
      offset += bytes;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  });
}

int ChunkGpuMesh::DrawRange(MeshPass pass, int quads) const {
  if (quads <= 0) return 0;
  GpuCommands::Run([gl = _gl, pass, quads] {
    glBindVertexArray(gl->VertexArrays[std::size_t(pass)]);
    DrawQuads(quads);
  });
  return quads;
}

int ChunkGpuMesh::Draw(MeshPass pass) const { return DrawRange(pass, _quads[std::size_t(pass)]); }

int ChunkGpuMesh::DrawCutoutWithoutPlants() const { return DrawRange(MeshPass::Cutout, _plantStart); }

int ChunkGpuMesh::DrawOpaque(unsigned faces) const {
  if (_quads[0] == 0) return 0;
  // Neighbouring visible directions go in one range.
  struct Ranges {
    int First[CubeFaceCount];
    int Quads[CubeFaceCount];
    int Count = 0;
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
      ranges.First[ranges.Count] = first;
      ranges.Quads[ranges.Count] = end - first;
      ++ranges.Count;
      quads += end - first;
    }
    f = last + 1;
  }
  if (ranges.Count == 0) return 0;
  GpuCommands::Run([gl = _gl, ranges, all = _quads[0]] {
    glBindVertexArray(gl->VertexArrays[0]);
    if (ranges.Count == 1 && ranges.First[0] == 0 && ranges.Quads[0] == all) {
      DrawQuads(all);
      return;
    }
    // Without base-instance draws each range moves the attributes to its first quad, and
    // they go back for the next whole-pass draw.
    glBindBuffer(GL_ARRAY_BUFFER, gl->Buffer);
    for (int i = 0; i < ranges.Count; ++i) {
      PointAtQuads(gl->PassOffsets[0] + std::size_t(ranges.First[i]) * sizeof(ChunkQuad));
      DrawQuads(ranges.Quads[i]);
    }
    PointAtQuads(gl->PassOffsets[0]);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  });
  return quads;
}

}  // namespace Stonemere
