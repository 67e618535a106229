#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "platform/render/ChunkMesh.h"
#include "platform/render/GpuCommands.h"

namespace Stonemere {

// One chunk's mesh on the GPU: the quads of the three passes one after the other in an
// integer texture, QuadsPerRow to a row, which the chunk shader reads by vertex number (GLES
// 3.0 has no buffer textures); the shared element buffer of ChunkShader numbers the four
// corners of every quad. The counts stay here; the GL objects live with the commands
// (GpuCommands).
class ChunkGpuMesh {
 public:
  static constexpr int QuadsPerRow = 256;

  explicit ChunkGpuMesh(GpuCommands& gpu) : _gpu(gpu) {}
  ChunkGpuMesh(const ChunkGpuMesh&) = delete;
  ChunkGpuMesh& operator=(const ChunkGpuMesh&) = delete;
  ~ChunkGpuMesh();

  // `quadIndices` is the shared element buffer of ChunkShader. The mesh is read when the
  // upload runs, so it must not change afterwards.
  void Upload(std::shared_ptr<const ChunkMesh> mesh, SharedGpuName quadIndices);
  // Each returns the quads it draws.
  int Draw(MeshPass pass) const;
  // The opaque pass, only the directions whose bit (1 << face) is set in `faces`.
  int DrawOpaque(unsigned faces) const;
  // The cutout pass without its crossed plants.
  int DrawCutoutWithoutPlants() const;
  int QuadCount(MeshPass pass) const { return _quads[std::size_t(pass)]; }

  // Bytes of texture storage to hold `bytes` of quads, given the `capacity` the texture has.
  // A new mesh that fits and fills more than half of the storage reuses it; otherwise the
  // storage is made anew, rounded up to one of four sizes per power of two. Chunks are
  // meshed again and again with slightly different sizes: storage of exact sizes, freed and
  // made anew each time, leaves the driver's heap strewn with holes nothing else fits.
  static std::size_t StorageFor(std::size_t capacity, std::size_t bytes);

 private:
  struct Objects {
    unsigned Texture = 0;
    int Rows = 0;  // of the texture's storage
    unsigned VertexArray = 0;
  };
  int DrawRange(MeshPass pass, int firstQuad, int quads) const;

  GpuCommands& _gpu;
  std::shared_ptr<Objects> _gl = std::make_shared<Objects>();
  std::array<int, MeshPassCount> _quads{};
  std::array<int, MeshPassCount> _passStart{};  // first quad of each pass in the texture
  std::array<int, CubeFaceCount + 1> _faceStart{};
  int _plantStart = 0;
};

}  // namespace Stonemere
