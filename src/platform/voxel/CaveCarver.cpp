#include "platform/voxel/CaveCarver.h"

#include <cmath>

#include "platform/math/PerlinNoise.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

void CaveCarver::Carve(Chunk& chunk) const {
  if (!Enabled) return;
  const Vector3Int origin = chunk.Origin();
  if (origin.y + 15 < MinY || origin.y > MaxY) return;
  // The fields are sampled every 4 voxels and interpolated: caves are smooth at that scale.
  constexpr int Step = 4, Points = Chunk::Size / Step + 1;
  float a[Points][Points][Points], b[Points][Points][Points];
  const float inv = 1.0f / Scale;
  const float offset = float(Seed % 1000) * 17.31f;
  for (int y = 0; y < Points; ++y)
    for (int z = 0; z < Points; ++z)
      for (int x = 0; x < Points; ++x) {
        const float wx = float(origin.x + x * Step) * inv, wy = float(origin.y + y * Step) * inv * 1.6f,
                    wz = float(origin.z + z * Step) * inv;
        a[y][z][x] = PerlinNoise::Noise3(wx + offset, wy, wz);
        b[y][z][x] = PerlinNoise::Noise3(wx + 91.7f, wy + offset, wz + 45.3f);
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
          if (wy < MinY || wy > MaxY) continue;
          const float ty = float(ly) / Step;
          for (int lz = 0; lz < Step; ++lz) {
            const float tz = float(lz) / Step;
            for (int lx = 0; lx < Step; ++lx) {
              const float tx = float(lx) / Step;
              if (std::fabs(sample(a, x0, y0, z0, tx, ty, tz)) >= Thickness) continue;
              if (std::fabs(sample(b, x0, y0, z0, tx, ty, tz)) >= Thickness) continue;
              Voxel& v = chunk.At(x0 * Step + lx, y, z0 * Step + lz);
              if (v.IsEmpty()) v.Type = Voxel::Hole;
            }
          }
        }
      }
}

}  // namespace Stonemere
