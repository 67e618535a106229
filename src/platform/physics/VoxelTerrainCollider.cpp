/*
 * Finds the first terrain face on a ray by stepping from cell to cell, always across the nearest
 * boundary, and comparing each cell with the one before.
 */
#include "platform/physics/VoxelTerrainCollider.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace Stonemere {

bool VoxelTerrainCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!_source || maxDistance < 0.0f) return false;
  int cell[3] = {Mathf::FloorToInt(ray.origin.x), Mathf::FloorToInt(ray.origin.y), Mathf::FloorToInt(ray.origin.z)};
  int step[3];
  float tMax[3], tDelta[3];
  for (int i = 0; i < 3; ++i) {
    const float d = ray.direction[i];
    step[i] = d > 0.0f ? 1 : -1;
    // A ray parallel to this axis never crosses its boundaries; infinity keeps the axis from being
    // chosen.
    if (std::fabs(d) < 1e-12f) {
      tMax[i] = tDelta[i] = Mathf::Infinity;
      continue;
    }
    const float boundary = d > 0.0f ? float(cell[i] + 1) : float(cell[i]);
    // From x = 0.25 with direction 0.5, the first boundary is at t = 1.5 and later ones follow
    // every 2.
    tMax[i] = (boundary - ray.origin[i]) / d;
    tDelta[i] = 1.0f / std::fabs(d);
  }
  // A ray starting inside solid cells must leave them before it can hit.
  bool previousSolid = _source->IsSolid({cell[0], cell[1], cell[2]});
  // A unit direction crosses at most about three faces per unit of length, so this bounds the
  // loop.
  const int maxCells = int(maxDistance * 3.0f) + 4;
  for (int n = 0; n < maxCells; ++n) {
    const int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
    const float t = tMax[axis];
    if (t > maxDistance) return false;
    cell[axis] += step[axis];
    tMax[axis] += tDelta[axis];
    const bool solid = _source->IsSolid({cell[0], cell[1], cell[2]});
    if (solid && !previousSolid) {
      Vector3 normal;
      normal[axis] = -float(step[axis]);
      hit.Distance = t;
      hit.Point = ray.GetPoint(t);
      hit.Normal = normal;
      hit.HitCollider = const_cast<VoxelTerrainCollider*>(this);
      return true;
    }
    previousSolid = solid;
  }
  return false;
}

}  // namespace Stonemere
