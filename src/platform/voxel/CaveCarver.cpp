/*
 * Decides which cells are cave space: those where two noise fields both lie within Thickness of
 * zero. Noise is computed only at lattice points Step voxels apart and interpolated in between, by
 * Carve for a whole chunk from arrays filled beforehand and by IsCave for a single cell. Limits,
 * lattice and interpolation must stay the same in both, or IsCave would disagree with the marks
 * Carve leaves. The result depends on settings and world position alone, so chunks can be carved
 * in any order.
 */
#include "platform/voxel/CaveCarver.h"

#include <cmath>

#include "platform/math/PerlinNoise.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

float CaveCarver::FieldA(int x, int y, int z) const {
  // The remainder keeps the offset below about 17300, where a float still has digits left for the
  // fraction.
  const float inv = 1.0f / Scale, offset = float(Seed % 1000) * 17.31f;
  // The factor 1.6 makes the noise change faster with height, so caves come out flatter than they
  // are wide.
  return PerlinNoise::Noise3(float(x) * inv + offset, float(y) * inv * 1.6f, float(z) * inv);
}

float CaveCarver::FieldB(int x, int y, int z) const {
  const float inv = 1.0f / Scale, offset = float(Seed % 1000) * 17.31f;
  // Other constants, and the seed's offset on y instead of x, read a different part of the noise,
  // so the two fields do not coincide.
  return PerlinNoise::Noise3(float(x) * inv + 91.7f, float(y) * inv * 1.6f + offset, float(z) * inv + 45.3f);
}

bool CaveCarver::IsCave(Vector3Int cell) const {
  if (!Enabled || cell.y < MinY || cell.y > MaxY) return false;
  // Rounds down to a multiple of Step for negative values as well: 7 gives 4 and -1 gives -4,
  // where plain division would give 0. This matches Carve's lattice as long as chunk origins are
  // multiples of Step.
  auto lattice = [](int v) { return v >= 0 ? v / Step * Step : -((-v + Step - 1) / Step) * Step; };
  const int x0 = lattice(cell.x), y0 = lattice(cell.y), z0 = lattice(cell.z);
  const float tx = float(cell.x - x0) / Step, ty = float(cell.y - y0) / Step, tz = float(cell.z - z0) / Step;
  auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
  auto sample = [&](float (CaveCarver::*field)(int, int, int) const) {
    auto f = [&](int dx, int dy, int dz) { return (this->*field)(x0 + dx * Step, y0 + dy * Step, z0 + dz * Step); };
    const float c00 = lerp(f(0, 0, 0), f(1, 0, 0), tx), c01 = lerp(f(0, 0, 1), f(1, 0, 1), tx);
    const float c10 = lerp(f(0, 1, 0), f(1, 1, 0), tx), c11 = lerp(f(0, 1, 1), f(1, 1, 1), tx);
    return lerp(lerp(c00, c01, tz), lerp(c10, c11, tz), ty);
  };
  return std::fabs(sample(&CaveCarver::FieldA)) < Thickness && std::fabs(sample(&CaveCarver::FieldB)) < Thickness;
}

void CaveCarver::Carve(Chunk& chunk) const {
  if (!Enabled) return;
  const Vector3Int origin = chunk.Origin();
  if (origin.y + 15 < MinY || origin.y > MaxY) return;
  // The fields are sampled every 4 voxels and interpolated: caves are smooth at that scale.
  constexpr int Points = Chunk::Size / Step + 1;
  // One point more than there are cells per axis, for the far corners of the last cell: 16 voxels
  // need 5 points. Those points have the same world coordinates as the next chunk's first ones, so
  // tunnels continue across the border.
  float a[Points][Points][Points], b[Points][Points][Points];
  for (int y = 0; y < Points; ++y)
    for (int z = 0; z < Points; ++z)
      for (int x = 0; x < Points; ++x) {
        a[y][z][x] = FieldA(origin.x + x * Step, origin.y + y * Step, origin.z + z * Step);
        b[y][z][x] = FieldB(origin.x + x * Step, origin.y + y * Step, origin.z + z * Step);
      }
  auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
  // Both fields are interpolated linearly inside each 4-voxel cell, so a cell whose corners
  // all lie on one side of a field's band cannot hold cave space and is skipped whole.
  auto bandMayCross = [&](const float (&f)[Points][Points][Points], int x0, int y0, int z0) {
    bool below = false, above = false;
    for (int dy = 0; dy < 2; ++dy)
      for (int dz = 0; dz < 2; ++dz)
        for (int dx = 0; dx < 2; ++dx) {
          const float v = f[y0 + dy][z0 + dz][x0 + dx];
          below |= v < Thickness;
          above |= v > -Thickness;
        }
    // False only when all eight corners lie at or beyond the same edge of the band: corners all at
    // 0.2 never set below, while a mix of -0.2 and 0.2 sets both.
    return below && above;
  };
  auto sample = [&](const float (&f)[Points][Points][Points], int x0, int y0, int z0, float tx, float ty, float tz) {
    const float c00 = lerp(f[y0][z0][x0], f[y0][z0][x0 + 1], tx);
    const float c01 = lerp(f[y0][z0 + 1][x0], f[y0][z0 + 1][x0 + 1], tx);
    const float c10 = lerp(f[y0 + 1][z0][x0], f[y0 + 1][z0][x0 + 1], tx);
    const float c11 = lerp(f[y0 + 1][z0 + 1][x0], f[y0 + 1][z0 + 1][x0 + 1], tx);
    return lerp(lerp(c00, c01, tz), lerp(c10, c11, tz), ty);
  };
  for (int y0 = 0; y0 < Points - 1; ++y0)
    for (int z0 = 0; z0 < Points - 1; ++z0)
      for (int x0 = 0; x0 < Points - 1; ++x0) {
        if (!bandMayCross(a, x0, y0, z0) || !bandMayCross(b, x0, y0, z0)) continue;
        for (int ly = 0; ly < Step; ++ly) {
          const int y = y0 * Step + ly, wy = origin.y + y;
          // The chunk may straddle a height limit, so each layer is tested again.
          if (wy < MinY || wy > MaxY) continue;
          const float ty = float(ly) / Step;
          for (int lz = 0; lz < Step; ++lz) {
            const float tz = float(lz) / Step;
            for (int lx = 0; lx < Step; ++lx) {
              const float tx = float(lx) / Step;
              if (std::fabs(sample(a, x0, y0, z0, tx, ty, tz)) >= Thickness) continue;
              if (std::fabs(sample(b, x0, y0, z0, tx, ty, tz)) >= Thickness) continue;
              Voxel& v = chunk.At(x0 * Step + lx, y, z0 * Step + lz);
              // Only empty voxels become holes; whatever is already in the chunk stays.
              if (v.IsEmpty()) v.Type = Voxel::Hole;
            }
          }
        }
      }
}

}  // namespace Stonemere
