/*
 * Computes three-dimensional gradient noise: it hashes the eight corners of the unit cell around
 * the point, takes a gradient value at each and blends them along x, then y, then z. The pattern
 * repeats every 256 units on each axis.
 */
#include "platform/math/PerlinNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Stonemere {

namespace {

using namespace PerlinDetail;

// Gives the dot product with a gradient of two ±1 components, without multiplying. Hash 5, for
// example, yields -x + z.
inline float Grad3(int hash, float x, float y, float z) {
  const int h = hash & 15;
  const float u = h < 8 ? x : y;
  const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

}  // namespace

float PerlinNoise::Noise3(float x, float y, float z) {
  const int ix = FastFloor(x), iy = FastFloor(y), iz = FastFloor(z);
  // The mask also wraps negative cells: -1 becomes 255, so the pattern runs on across zero.
  const int X = ix & 255, Y = iy & 255, Z = iz & 255;
  x -= float(ix);
  y -= float(iy);
  z -= float(iz);
  const float u = Fade(x), v = Fade(y), w = Fade(z);
  const auto& p = Perm.P;
  auto P = [&](int i) { return int(p[std::size_t(i)]); };
  // Each sum is at most 255 + 255, so even the + 1 look-ups end at 511, the last entry of the
  // doubled table.
  const int A = P(X) + Y, AA = P(A) + Z, AB = P(A + 1) + Z, B = P(X + 1) + Y, BA = P(B) + Z, BB = P(B + 1) + Z;
  return Lerp(w,
              Lerp(v, Lerp(u, Grad3(P(AA), x, y, z), Grad3(P(BA), x - 1, y, z)),
                   Lerp(u, Grad3(P(AB), x, y - 1, z), Grad3(P(BB), x - 1, y - 1, z))),
              Lerp(v, Lerp(u, Grad3(P(AA + 1), x, y, z - 1), Grad3(P(BA + 1), x - 1, y, z - 1)),
                   Lerp(u, Grad3(P(AB + 1), x, y - 1, z - 1), Grad3(P(BB + 1), x - 1, y - 1, z - 1))));
}

}  // namespace Stonemere
