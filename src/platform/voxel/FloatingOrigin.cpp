/*
 * Turns a scene position beyond distance into a shift of whole 16s: x = 1000 gives -1008.
 */
#include "platform/voxel/FloatingOrigin.h"

#include <cmath>

namespace Stonemere {

Vector3d FloatingOrigin::ShiftFor(Vector3 p, double distance) {
  if (std::fabs(p.x) <= distance && std::fabs(p.z) <= distance) return {};
  auto whole = [](double v) { return -std::round(v / 16.0) * 16.0; };
  return {whole(p.x), 0.0, whole(p.z)};
}

}  // namespace Stonemere
