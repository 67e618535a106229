#pragma once
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/ChunkMesh.h"

namespace Stonemere::Testing {

// Voxel faces a run of quads covers: merged quads count every face they stand for.
inline int FacesCovered(const std::vector<ChunkVertex>& v, std::size_t first, std::size_t count) {
  int faces = 0;
  for (std::size_t q = first; q < first + count; ++q) {
    std::array<int, 3> lo{9999, 9999, 9999}, hi{0, 0, 0};
    for (std::size_t k = q * 4; k < q * 4 + 4; ++k) {
      const int p[3] = {v[k].X(), v[k].Y(), v[k].Z()};
      for (int a = 0; a < 3; ++a) {
        lo[std::size_t(a)] = std::min(lo[std::size_t(a)], p[a]);
        hi[std::size_t(a)] = std::max(hi[std::size_t(a)], p[a]);
      }
    }
    std::array<int, 3> cells;
    for (int a = 0; a < 3; ++a) cells[std::size_t(a)] = (hi[std::size_t(a)] - lo[std::size_t(a)] + 15) / 16;
    std::sort(cells.begin(), cells.end());
    faces += std::max(1, cells[1]) * std::max(1, cells[2]);
  }
  return faces;
}
inline int FacesCovered(const std::vector<ChunkVertex>& v) { return FacesCovered(v, 0, v.size() / 4); }
inline int FacesCovered(const ChunkMesh& mesh) {
  return FacesCovered(mesh.Passes[0]) + FacesCovered(mesh.Passes[1]) + FacesCovered(mesh.Passes[2]);
}

// Covered faces by face index (0..5 cube faces, 6 crossed quads).
inline std::array<int, 7> FacesByDirection(const std::vector<ChunkVertex>& v) {
  std::array<int, 7> count{};
  for (std::size_t q = 0; q < v.size() / 4; ++q) count[std::size_t(v[q * 4].Face())] += FacesCovered(v, q, 1);
  return count;
}

// The darkest occlusion at every corner position of a pass.
inline std::map<std::tuple<int, int, int>, int> OcclusionByCorner(const std::vector<ChunkVertex>& v) {
  std::map<std::tuple<int, int, int>, int> out;
  for (const ChunkVertex& vertex : v) {
    auto key = std::make_tuple(vertex.X(), vertex.Y(), vertex.Z());
    auto it = out.find(key);
    if (it == out.end()) out[key] = vertex.Occlusion();
    else it->second = std::min(it->second, vertex.Occlusion());
  }
  return out;
}

}  // namespace Stonemere::Testing
