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
  for (int y = 0; y < Chunk::Size; ++y) {
    const int wy = origin.y + y;
    if (wy < MinY || wy > MaxY) continue;
    const int y0 = y / Step;
    const float ty = float(y % Step) / Step;
    for (int z = 0; z < Chunk::Size; ++z) {
      const int z0 = z / Step;
      const float tz = float(z % Step) / Step;
      for (int x = 0; x < Chunk::Size; ++x) {
        const int x0 = x / Step;
        const float tx = float(x % Step) / Step;
        auto sample = [&](const float (&f)[Points][Points][Points]) {
          const float c00 = lerp(f[y0][z0][x0], f[y0][z0][x0 + 1], tx);
          const float c01 = lerp(f[y0][z0 + 1][x0], f[y0][z0 + 1][x0 + 1], tx);
          const float c10 = lerp(f[y0 + 1][z0][x0], f[y0 + 1][z0][x0 + 1], tx);
          const float c11 = lerp(f[y0 + 1][z0 + 1][x0], f[y0 + 1][z0 + 1][x0 + 1], tx);
          return lerp(lerp(c00, c01, tz), lerp(c10, c11, tz), ty);
        };
        if (std::fabs(sample(a)) < Thickness && std::fabs(sample(b)) < Thickness) {
          Voxel& v = chunk.At(x, y, z);
          if (v.IsEmpty()) v.Type = Voxel::Hole;
        }
      }
    }
  }
}

}  // namespace Stonemere
