#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "platform/render/ChunkMesh.h"
#include "platform/render/GpuCommands.h"

namespace Stonemere {

// One chunk's mesh on the GPU: a buffer holding the quads of the three passes one after the
// other, with a vertex array per pass over its part, each quad one instance of a four-corner
// strip (OpenGL ES 3.0 has no base-instance draws). The counts stay here; the GL objects live
// with the commands (GpuCommands).
class ChunkGpuMesh {
 public:
  ChunkGpuMesh() = default;
  ChunkGpuMesh(const ChunkGpuMesh&) = delete;
  ChunkGpuMesh& operator=(const ChunkGpuMesh&) = delete;
  ~ChunkGpuMesh();

  // The mesh is read when the upload runs, so it must not change afterwards.
  void Upload(std::shared_ptr<const ChunkMesh> mesh);
  // Each returns the quads it draws.
  int Draw(MeshPass pass) const;
  // The opaque pass, only the directions whose bit (1 << face) is set in `faces`.
  int DrawOpaque(unsigned faces) const;
  // The cutout pass without its crossed plants.
  int DrawCutoutWithoutPlants() const;
  int QuadCount(MeshPass pass) const { return _quads[std::size_t(pass)]; }

  // Bytes of buffer storage to hold `bytes` of quads, given the `capacity` the buffer has.
  // A new mesh that fits and fills more than half of the storage reuses it; otherwise the
  // storage is made anew, rounded up to one of four sizes per power of two. Chunks are
  // meshed again and again with slightly different sizes: storage of exact sizes, freed and
  // made anew each time, leaves the driver's heap strewn with holes nothing else fits.
  static std::size_t StorageFor(std::size_t capacity, std::size_t bytes);

 private:
  struct Objects {
    unsigned Buffer = 0;
    std::size_t Capacity = 0;  // bytes of the buffer's storage
    std::array<unsigned, MeshPassCount> VertexArrays{};
    std::array<std::size_t, MeshPassCount> PassOffsets{};  // bytes
  };
  // The first `quads` of the pass.
  int DrawRange(MeshPass pass, int quads) const;

  std::shared_ptr<Objects> _gl = std::make_shared<Objects>();
  std::array<int, MeshPassCount> _quads{};
  std::array<int, CubeFaceCount + 1> _faceStart{};
  int _plantStart = 0;
};

}  // namespace Stonemere
