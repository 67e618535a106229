#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/render/ChunkMesh.h"
#include "platform/render/ChunkNeighbourhood.h"

namespace Stonemere::Testing {

// 27 chunks of seeded random content for meshing: scattered cells, layered ground with
// things on it, or noise with missing neighbours. Types are drawn from `types`, so a test
// picks the kinds it cares about; the generator only uses the raw engine output, so a seed
// gives the same chunks on every platform.
class RandomNeighbourhood {
 public:
  RandomNeighbourhood(std::uint32_t seed, const std::vector<std::uint16_t>& types) {
    std::mt19937 rng(seed);
    auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    const unsigned mode = seed % 3;
    const unsigned density = pick(100);
    const int ground = int(pick(40)) - 12;
    const Color32 tints[] = {{255, 255, 255, 255}, {120, 200, 80, 255}, {200, 10, 10, 128}};
    for (int i = 0; i < 27; ++i) {
      const int dx = i % 3 - 1, dz = (i / 3) % 3 - 1, dy = i / 9 - 1;
      _chunks[std::size_t(i)] = std::make_unique<Chunk>(Vector3Int{dx, dy, dz});
      Chunk& chunk = *_chunks[std::size_t(i)];
      chunk.HasContent = true;
      for (int y = 0; y < Chunk::Size; ++y)
        for (int z = 0; z < Chunk::Size; ++z)
          for (int x = 0; x < Chunk::Size; ++x) {
            const int wy = dy * Chunk::Size + y;
            std::uint16_t type = 0;
            if (mode == 0) type = pick(100) < density ? types[pick(unsigned(types.size()))] : 0;
            else if (mode == 1) type = wy < ground ? types[wy & 1] : (pick(100) < density / 8 ? types[2 + pick(unsigned(types.size()) - 2)] : 0);
            else type = types[pick(unsigned(types.size()))];
            Voxel v;
            v.Type = type;
            v.WaterLevel = std::uint8_t(pick(4) == 0 ? pick(18) : 15);
            v.Tint = tints[pick(mode == 2 ? 3 : 8) < 3 ? pick(3) : 0];
            chunk.At(x, y, z) = v;
          }
      _around[std::size_t(i)] = mode == 2 && i != 13 && pick(5) == 0 ? nullptr : &chunk;
    }
  }
  const std::array<const Chunk*, 27>& Around() const { return _around; }

 private:
  std::array<std::unique_ptr<Chunk>, 27> _chunks;
  std::array<const Chunk*, 27> _around{};
};

// FNV-1a over every byte of a mesh, its face groups and its side flags.
inline std::uint64_t MeshDigest(const ChunkMesh& mesh) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  for (const auto& pass : mesh.Passes) {
    const std::uint64_t count = pass.size();
    add(&count, sizeof count);
    for (const ChunkQuad& v : pass) {
      add(&v.Position, 4);
      add(&v.Surface, 4);
      add(&v.Tint, 4);
    }
  }
  add(mesh.OpaqueFaceStart.data(), sizeof(int) * mesh.OpaqueFaceStart.size());
  add(&mesh.CutoutPlantStart, sizeof mesh.CutoutPlantStart);
  add(&mesh.OpaqueSides, 1);
  return hash;
}

}  // namespace Stonemere::Testing
