#pragma once
#include <array>
#include <cstdint>

namespace Stonemere {

namespace PerlinDetail {
// Perlin's reference permutation, repeated so that indices up to 511 need no wrap.
inline constexpr std::uint8_t Permutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Eight gradient directions on the plane.
inline constexpr float GradX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
inline constexpr float GradY[8] = {1, 1, -1, -1, 0, 0, 1, -1};

struct Table {
  struct Gradient {
    float X = 0.0f, Y = 0.0f;
  };
  std::array<std::uint8_t, 512> P{};
  std::array<Gradient, 512> G{};  // the gradient each entry of P selects
  constexpr Table() {
    for (int i = 0; i < 512; ++i) {
      P[std::size_t(i)] = Permutation[i & 255];
      G[std::size_t(i)] = {GradX[P[std::size_t(i)] & 7], GradY[P[std::size_t(i)] & 7]};
    }
  }
};
inline constexpr Table Perm;

// Floor without the library call (the default target has no rounding instruction).
inline int FastFloor(float v) {
  const int i = int(v);
  return v < float(i) ? i - 1 : i;
}

inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float Lerp(float t, float a, float b) { return a + t * (b - a); }

// The gradient of permutation entry i at (x, y): GradX and GradY of P[i], with one look-up less.
inline float CornerGrad(int i, float x, float y) {
  const Table::Gradient& g = Perm.G[std::size_t(i)];
  return g.X * x + g.Y * y;
}

}  // namespace PerlinDetail

// Two-dimensional gradient noise (Perlin's improved noise on the plane), scaled to about 0..1.
class PerlinNoise {
 public:
  // Inline: the terrain evaluates it a dozen times per column.
  static float Noise(float x, float y);
  // Noise(x[i], y[i]) into out[i] for Count points, bit for bit the same values; the arithmetic
  // runs in fixed-length loops the compiler turns into vector code.
  template <int Count>
  static void NoiseBatch(const float* x, const float* y, float* out);
  // Noise(xs[i], ys[j]) into out[j * Width + i] for a grid of Width by rows points, bit for bit
  // the same values; what depends on one coordinate only is worked out once per row or column.
  template <int Width>
  static void NoiseGrid(const float* xs, const float* ys, int rows, float* out);
  // Three-dimensional improved noise, about -1..1 around 0 (used for caves).
  static float Noise3(float x, float y, float z);
};


[[gnu::always_inline]] inline float PerlinNoise::Noise(float x, float y) {
  using namespace PerlinDetail;
  const int ix = FastFloor(x), iy = FastFloor(y);
  const int xi = ix & 255, yi = iy & 255;
  x -= float(ix);
  y -= float(iy);
  const float u = Fade(x), v = Fade(y);
  const auto& p = Perm.P;
  const int a = p[std::size_t(xi)] + yi, b = p[std::size_t(xi + 1)] + yi;
  const float n = Lerp(v, Lerp(u, CornerGrad(a, x, y), CornerGrad(b, x - 1, y)),
                       Lerp(u, CornerGrad(a + 1, x, y - 1), CornerGrad(b + 1, x - 1, y - 1)));
  // The planar gradients above reach at most about ±1.
  return 0.5f * (n + 1.0f);
}

template <int Count>
inline void PerlinNoise::NoiseBatch(const float* xs, const float* ys, float* out) {
  using namespace PerlinDetail;
  // The same operations as Noise, split so that the table look-ups and the corner gradients
  // run one point at a time and the rest in vector code.
  alignas(16) int ix[Count], iy[Count];
  alignas(16) float fx[Count], fy[Count], u[Count], v[Count];
  for (int i = 0; i < Count; ++i) {
    ix[i] = int(xs[i]);  // FastFloor, written without a branch
    ix[i] -= int(xs[i] < float(ix[i]));
    iy[i] = int(ys[i]);
    iy[i] -= int(ys[i] < float(iy[i]));
    fx[i] = xs[i] - float(ix[i]);
    fy[i] = ys[i] - float(iy[i]);
    u[i] = Fade(fx[i]);
    v[i] = Fade(fy[i]);
  }
  alignas(16) float g[4][Count];
  const auto& p = Perm.P;
  for (int i = 0; i < Count; ++i) {
    const int xi = ix[i] & 255, yi = iy[i] & 255;
    const int a = p[std::size_t(xi)] + yi, b = p[std::size_t(xi + 1)] + yi;
    const float x = fx[i], y = fy[i];
    g[0][i] = CornerGrad(a, x, y);
    g[1][i] = CornerGrad(b, x - 1, y);
    g[2][i] = CornerGrad(a + 1, x, y - 1);
    g[3][i] = CornerGrad(b + 1, x - 1, y - 1);
  }
  for (int i = 0; i < Count; ++i) {
    const float n = Lerp(v[i], Lerp(u[i], g[0][i], g[1][i]), Lerp(u[i], g[2][i], g[3][i]));
    out[i] = 0.5f * (n + 1.0f);
  }
}

template <int Width>
inline void PerlinNoise::NoiseGrid(const float* xs, const float* ys, int rows, float* out) {
  using namespace PerlinDetail;
  const auto& p = Perm.P;
  // Per column: the cell's corner hashes along x, the offsets into the cell and the x fade.
  alignas(16) int px0[Width], px1[Width];
  alignas(16) float fx[Width], fx1[Width], fade[Width];
  for (int i = 0; i < Width; ++i) {
    int ix = int(xs[i]);  // FastFloor, written without a branch
    ix -= int(xs[i] < float(ix));
    fx[i] = xs[i] - float(ix);
    fx1[i] = fx[i] - 1;
    fade[i] = Fade(fx[i]);
    px0[i] = p[std::size_t(ix & 255)];
    px1[i] = p[std::size_t((ix & 255) + 1)];
  }
  for (int j = 0; j < rows; ++j) {
    const int iy = FastFloor(ys[j]);
    const int yi = iy & 255;
    const float y = ys[j] - float(iy), y1 = y - 1, v = Fade(y);
    alignas(16) float g[4][Width];
    for (int i = 0; i < Width; ++i) {
      const int a = px0[i] + yi, b = px1[i] + yi;
      g[0][i] = CornerGrad(a, fx[i], y);
      g[1][i] = CornerGrad(b, fx1[i], y);
      g[2][i] = CornerGrad(a + 1, fx[i], y1);
      g[3][i] = CornerGrad(b + 1, fx1[i], y1);
    }
    float* row = out + std::size_t(j) * Width;
    for (int i = 0; i < Width; ++i) {
      const float u = fade[i];
      const float n = Lerp(v, Lerp(u, g[0][i], g[1][i]), Lerp(u, g[2][i], g[3][i]));
      row[i] = 0.5f * (n + 1.0f);
    }
  }
}

}  // namespace Stonemere
