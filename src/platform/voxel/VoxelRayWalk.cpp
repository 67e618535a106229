/*
 * Steps a ray from cell to cell through the unit grid, crossing the nearest cell boundary next,
 * and fills a VoxelHit for the first cell that stops it. One lambda does the full test and writes
 * the hit. The main loop keeps a chunk pointer and a flat index beside the cell, so a step inside
 * one chunk needs no lookup and calls the lambda only for a voxel that passes a cheaper check
 * first.
 */
#include "platform/voxel/VoxelRayWalk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

namespace {

// Cell -1 gives chunk -1, where -1 / 16 would give 0. It pairs with & 15, which makes the same
// cell local 15.
constexpr int FloorDiv16(int v) { return v >> 4; }  // arithmetic shift floors negatives too

}  // namespace

bool VoxelRayWalk::Cast(Vector3d origin, Vector3d dir, double reach, int minOpacity, int layerMask,
                        const ChunkLookup& chunkAt, VoxelHit& hit) const {
  int cell[3] = {int(std::floor(origin.x)), int(std::floor(origin.y)), int(std::floor(origin.z))};
  const double o[3] = {origin.x, origin.y, origin.z};
  const double d[3] = {dir.x, dir.y, dir.z};
  int step[3];
  double tMax[3], tDelta[3];
  // tMax is the ray distance to the next boundary on an axis, tDelta the distance between
  // boundaries. From x = 2.25 with d = 0.5, tDelta is 2 and tMax is 0.75 * 2 = 1.5. These are true
  // distances only for a unit dir.
  for (int a = 0; a < 3; ++a) {
    if (d[a] > 0) {
      step[a] = 1;
      tDelta[a] = 1.0 / d[a];
      tMax[a] = (cell[a] + 1 - o[a]) * tDelta[a];
    } else if (d[a] < 0) {
      step[a] = -1;
      tDelta[a] = -1.0 / d[a];
      tMax[a] = (o[a] - cell[a]) * tDelta[a];
    } else {
      step[a] = 0;
      tDelta[a] = INFINITY;
      tMax[a] = INFINITY;
    }
  }

  Vector3Int chunkCoord{FloorDiv16(cell[0]), FloorDiv16(cell[1]), FloorDiv16(cell[2])};
  Chunk* chunk = chunkAt(chunkCoord);
  // Tests one cell; the chunk pointer is looked up again only when the cell leaves it.
  auto stopsAt = [&](int cx, int cy, int cz, int enteredAxis, double t) {
    const Vector3Int here{FloorDiv16(cx), FloorDiv16(cy), FloorDiv16(cz)};
    Chunk* c = chunk;
    // A cell beside a diagonal may lie in another chunk; it is looked up here without moving the
    // walk's own chunk.
    if (!(here == chunkCoord)) c = chunkAt(here);
    if (!c) return false;
    const int index = Chunk::Index(cx & 15, cy & 15, cz & 15);
    const Voxel& v = std::as_const(*c).At(index);
    if (v.Type == Voxel::Empty || v.Type == Voxel::Hole || v.Opacity < minOpacity) return false;
    const BlockType& type = _blockTypes.At(v.Type);
    if (!(layerMask & (1 << type.Layer))) return false;
    hit.HitChunk = c;
    hit.VoxelIndex = index;
    hit.Cell = {cx, cy, cz};
    hit.VoxelCenter = {cx + 0.5, cy + 0.5, cz + 0.5};
    hit.VoxelPosition = hit.VoxelCenter;
    // The start cell passes -1 and leaves Normal as it came in, so the caller has to clear hit
    // beforehand.
    if (enteredAxis >= 0) {
      float n[3] = {0, 0, 0};
      n[enteredAxis] = float(-step[enteredAxis]);
      hit.Normal = {n[0], n[1], n[2]};
    }
    hit.Point = origin + dir * t;
    hit.Distance = float(t);
    hit.Type = &type;
    return true;
  };

  if (stopsAt(cell[0], cell[1], cell[2], -1, 0.0)) return true;
  // Position inside the current chunk, kept up to date step by step so that the chunk map
  // is consulted only when the ray crosses into another chunk.
  static constexpr int Stride[3] = {1, Chunk::Layer, Chunk::Size};
  int local[3] = {cell[0] & 15, cell[1] & 15, cell[2] & 15};
  int index = Chunk::Index(local[0], local[1], local[2]);
  for (;;) {
    const double t = std::min({tMax[0], tMax[1], tMax[2]});
    if (t > reach) return false;
    const bool tie = (tMax[0] == t) + (tMax[1] == t) + (tMax[2] == t) > 1;
    if (tie) {
      int tied[3], count = 0;
      for (int a = 0; a < 3; ++a)
        if (tMax[a] == t) tied[count++] = a;
      // Where the ray crosses an edge or a corner exactly, it also touches the cells beside
      // the diagonal; test those first so nothing at an edge is skipped.
      for (int mask = 1; mask < (1 << count) - 1; ++mask) {
        // Masks run over the proper subsets of the tied axes: 1 and 2 for an edge, 1 to 6 for a
        // corner. The full set is the diagonal cell, tested after the step below.
        int c[3] = {cell[0], cell[1], cell[2]};
        int first = -1;
        for (int i = 0; i < count; ++i)
          if (mask & (1 << i)) {
            c[tied[i]] += step[tied[i]];
            if (first < 0) first = tied[i];
          }
        if (stopsAt(c[0], c[1], c[2], first, t)) return true;
      }
      for (int i = 0; i < count; ++i) {
        cell[tied[i]] += step[tied[i]];
        tMax[tied[i]] += tDelta[tied[i]];
      }
      for (int a = 0; a < 3; ++a) local[a] = cell[a] & 15;
      index = Chunk::Index(local[0], local[1], local[2]);
      const Vector3Int here{FloorDiv16(cell[0]), FloorDiv16(cell[1]), FloorDiv16(cell[2])};
      if (!(here == chunkCoord)) {
        chunkCoord = here;
        chunk = chunkAt(chunkCoord);
      }
      if (stopsAt(cell[0], cell[1], cell[2], tied[0], t)) return true;
      continue;
    }
    const int a = tMax[0] == t ? 0 : (tMax[1] == t ? 1 : 2);
    cell[a] += step[a];
    tMax[a] += tDelta[a];
    local[a] += step[a];
    index += step[a] * Stride[a];
    // The unsigned cast catches -1 as well as 16. The stride step is valid only inside one chunk,
    // so the index is rebuilt before it is used to read.
    if (unsigned(local[a]) > 15u) {
      local[a] &= 15;
      index = Chunk::Index(local[0], local[1], local[2]);
      chunkCoord = {FloorDiv16(cell[0]), FloorDiv16(cell[1]), FloorDiv16(cell[2])};
      chunk = chunkAt(chunkCoord);
    }
    // A missing chunk does not end the walk, as a loaded one may follow within reach.
    if (!chunk) continue;
    const Voxel& v = std::as_const(*chunk).At(index);
    // The layer mask is left to stopsAt, so a voxel that passes here can still let the ray
    // through.
    if (v.Type != Voxel::Empty && v.Type != Voxel::Hole && v.Opacity >= minOpacity &&
        stopsAt(cell[0], cell[1], cell[2], a, t))
      return true;
  }
}

}  // namespace Stonemere
