#pragma once
#include <array>

#include "platform/render/ChunkMesh.h"

namespace Stonemere {

// One chunk's mesh on the GPU: a vertex buffer holding the three passes one after the other,
// with a vertex array per pass over its part (GLES 3.0 has no base-vertex draws).
class ChunkGpuMesh {
 public:
  ChunkGpuMesh() = default;
  ChunkGpuMesh(const ChunkGpuMesh&) = delete;
  ChunkGpuMesh& operator=(const ChunkGpuMesh&) = delete;
  ~ChunkGpuMesh();

  // `quadIndices` is the shared element buffer of ChunkShader.
  void Upload(const ChunkMesh& mesh, unsigned quadIndices);
  void Draw(MeshPass pass) const;
  // The opaque pass, only the directions whose bit (1 << face) is set in `faces`.
  void DrawOpaque(unsigned faces) const;
  // The cutout pass without its crossed plants.
  void DrawCutoutWithoutPlants() const;
  int QuadCount(MeshPass pass) const { return _quads[std::size_t(pass)]; }

 private:
  unsigned _buffer = 0;
  std::array<unsigned, MeshPassCount> _vertexArrays{};
  std::array<int, MeshPassCount> _quads{};
  std::array<int, CubeFaceCount + 1> _faceStart{};
  int _plantStart = 0;
};

}  // namespace Stonemere
