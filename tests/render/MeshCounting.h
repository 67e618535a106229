#pragma once
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/ChunkMesh.h"

namespace Stonemere::Testing {

// The corners of a pass's quads as the vertex shader makes them, four per quad.
inline std::vector<ChunkCorner> Corners(const std::vector<ChunkQuad>& quads) {
  std::vector<ChunkCorner> out;
  out.reserve(quads.size() * 4);
  for (const ChunkQuad& q : quads)
    for (int k = 0; k < 4; ++k) out.push_back(q.Corner(k));
  return out;
}

// Voxel faces a run of quads covers: merged quads count every face they stand for.
inline int FacesCovered(const std::vector<ChunkQuad>& v, std::size_t first, std::size_t count) {
  int faces = 0;
  for (std::size_t q = first; q < first + count; ++q) faces += v[q].Cells();
  return faces;
}
inline int FacesCovered(const std::vector<ChunkQuad>& v) { return FacesCovered(v, 0, v.size()); }
inline int FacesCovered(const ChunkMesh& mesh) {
  return FacesCovered(mesh.Passes[0]) + FacesCovered(mesh.Passes[1]) + FacesCovered(mesh.Passes[2]);
}

// Covered faces by face index (0..5 cube faces, 6 crossed planes of either kind).
inline std::array<int, 7> FacesByDirection(const std::vector<ChunkQuad>& v) {
  std::array<int, 7> count{};
  for (const ChunkQuad& q : v) count[std::size_t(std::min(q.Face(), ChunkQuad::CrossFace))] += q.Cells();
  return count;
}

// The darkest occlusion at every cell corner of a pass: each cell of a merged quad has the
// quad's shading at its corners.
inline std::map<std::tuple<int, int, int>, int> OcclusionByCorner(const std::vector<ChunkQuad>& v) {
  std::map<std::tuple<int, int, int>, int> out;
  for (const ChunkQuad& q : v)
    for (int i = 0; i < q.SizeU(); ++i)
      for (int j = 0; j < q.SizeV(); ++j) {
        const auto& t = ChunkQuad::Tangents[q.Face()];
        for (int k = 0; k < 4; ++k) {
          const int cu = i + (k == 1 || k == 2), cv = j + (k >= 2);
          auto key = std::make_tuple((q.X() + cu * t[0][0] + cv * t[1][0]) * 16, (q.Y() + cu * t[0][1] + cv * t[1][1]) * 16,
                                     (q.Z() + cu * t[0][2] + cv * t[1][2]) * 16);
          auto it = out.find(key);
          if (it == out.end()) out[key] = q.Occlusion(k);
          else it->second = std::min(it->second, q.Occlusion(k));
        }
      }
  return out;
}

}  // namespace Stonemere::Testing
