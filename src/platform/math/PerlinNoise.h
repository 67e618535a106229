#pragma once

namespace Stonemere {

// Two-dimensional gradient noise (Perlin's improved noise on the plane), scaled to about 0..1.
class PerlinNoise {
 public:
  static float Noise(float x, float y);
  // Three-dimensional improved noise, about -1..1 around 0 (used for caves).
  static float Noise3(float x, float y, float z);
};

}  // namespace Stonemere
