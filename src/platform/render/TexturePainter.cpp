/*
 * Turns a texture recipe into a square of pixels by looking up its pattern name and running that
 * function on a fresh canvas. The pattern functions share the canvas, which wraps coordinates and
 * supplies noise from a stateless hash of seed, position and salt. Because no generator state is
 * carried along, a pixel's random value doesn't depend on drawing order. Patterns use different
 * salts where two decisions at the same position must not follow each other. Later writes replace
 * earlier ones, so the order of steps inside a pattern decides what ends up on top.
 */
#include "platform/render/TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace Stonemere {

namespace {

constexpr int N = TexturePainter::Size;
constexpr Color32 Clear{0, 0, 0, 0};

// Each input gets its own odd multiplier, so swapping x and y changes the result. Negative
// coordinates are fine: the conversion to unsigned wraps.
std::uint32_t Hash(std::uint32_t seed, int x, int y, std::uint32_t salt = 0) {
  std::uint32_t h = seed * 0x9E3779B1u ^ std::uint32_t(x) * 0x85EBCA77u ^ std::uint32_t(y) * 0xC2B2AE3Du ^ salt * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float Random01(std::uint32_t seed, int x, int y, std::uint32_t salt = 0) {
  // Keeps 24 bits, which a float holds exactly, so the result is at least 0 and strictly below 1.
  // Callers rely on that: int(r * 3) is 0, 1 or 2, never 3.
  return float(Hash(seed, x, y, salt) & 0xFFFFFF) / float(0x1000000);
}

// Wrapping value noise at a coarse scale, so neighbouring pixels share a tone and tiles repeat
// without seams.
float ValueNoise(std::uint32_t seed, int x, int y, int cell) {
  // `cell` must divide N, or the lattice no longer closes at the tile edge. With cell 4 and x =
  // 14, fx is 3.5: the pixel blends lattice columns 3 and 4 half and half, and column 4 wraps to
  // 0.
  const int cells = N / cell;
  const float fx = float(x) / float(cell), fy = float(y) / float(cell);
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float tx = fx - float(x0), ty = fy - float(y0);
  auto at = [&](int cx, int cy) { return Random01(seed, ((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells, 77); };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

// Scales the colour but keeps alpha. The clamp matters because converting an out-of-range float to
// a byte is undefined: 240 * 1.2 = 288 becomes 255.
Color32 Shade(Color32 c, float factor) {
  auto s = [&](std::uint8_t v) { return std::uint8_t(std::clamp(float(v) * factor, 0.0f, 255.0f)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// Maps t from 0 to 1 onto equal shares of the palette: with 4 colours, 0.55 gives int(2.2) = index
// 2. The clamp catches t = 1, which would index one past the end; an empty palette shows as
// magenta.
Color32 Pick(const std::vector<Color32>& palette, float t) {
  if (palette.empty()) return {255, 0, 255, 255};
  const int i = std::clamp(int(t * float(palette.size())), 0, int(palette.size()) - 1);
  return palette[std::size_t(i)];
}

// The fallback counts only for an empty palette. A short one repeats its last colour: index 2 of
// two colours gives the second.
Color32 PaletteAt(const std::vector<Color32>& palette, std::size_t i, Color32 fallback) {
  return i < palette.size() ? palette[i] : (palette.empty() ? fallback : palette.back());
}

// Starts fully transparent, so pixels a pattern doesn't touch stay see-through. Holds the recipe
// by reference and must not outlive it.
struct Canvas {
  const TextureRecipe& Recipe;
  std::vector<Color32> Pixels = std::vector<Color32>(N * N, Clear);
  // Wraps both coordinates, negative ones included: x = -1 lands on column 15.
  Color32& At(int x, int y) { return Pixels[std::size_t(((y % N) + N) % N * N + ((x % N) + N) % N)]; }
  float Rand(int x, int y, std::uint32_t salt = 0) const { return Random01(Recipe.Seed, x, y, salt); }
  // A palette tone mixing a coarse noise with a per-pixel jitter: the speckle of stone and dirt.
  Color32 Speckle(const std::vector<Color32>& palette, int x, int y, std::uint32_t salt = 0) const {
    // The weights add up to 1, so t stays in Pick's range. The salt changes both noises, so an
    // accent layer doesn't repeat the blotches of the base beneath it.
    const float t = 0.55f * ValueNoise(Recipe.Seed + salt, x, y, 4) + 0.45f * Rand(x, y, salt);
    return Pick(palette, t);
  }
  void FillSpeckle(const std::vector<Color32>& palette) {
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) At(x, y) = Speckle(palette, x, y);
  }
};

void Noise(Canvas& c) { c.FillSpeckle(c.Recipe.Colors); }

void TopLayer(Canvas& c) {
  c.FillSpeckle(c.Recipe.Colors);
  for (int x = 0; x < N; ++x) {
    // The accent hangs 2 to 4 pixels down in each column, and about three columns in ten get one
    // pixel more, which makes the lower edge ragged.
    const int depth = 2 + int(c.Rand(x, 0, 5) * 3.0f);
    for (int y = 0; y < depth; ++y) c.At(x, y) = c.Speckle(c.Recipe.Accent, x, y, 9);
    if (c.Rand(x, 1, 6) < 0.3f) c.At(x, depth) = c.Speckle(c.Recipe.Accent, x, depth, 9);
  }
}

void Planks(Canvas& c) {
  const Color32 base = PaletteAt(c.Recipe.Colors, 0, {160, 120, 70, 255});
  const Color32 seam = PaletteAt(c.Recipe.Colors, 1, Shade(base, 0.6f));
  const Color32 light = PaletteAt(c.Recipe.Colors, 2, Shade(base, 1.15f));
  for (int y = 0; y < N; ++y) {
    const int board = y / 4;
    // Moves the board's end joint by 7 columns per board so that joints don't line up: seed 1 puts
    // them at columns 1, 8, 15 and 6.
    const int joint = (board * 7 + int(c.Recipe.Seed)) % N;
    for (int x = 0; x < N; ++x) {
      // Dividing x by 3 gives three neighbouring pixels the same draw, so light grain appears as
      // short horizontal dashes.
      Color32 px = (c.Rand(x / 3, y, 3) < 0.35f) ? light : base;
      px = Shade(px, 0.93f + 0.12f * c.Rand(x, y));
      if (y % 4 == 3 || x == joint) px = seam;
      c.At(x, y) = px;
    }
  }
}

void LogSide(Canvas& c) {
  for (int x = 0; x < N; ++x) {
    // One tone for the whole column makes the vertical bark stripes; y / 2 below makes the shading
    // marks two pixels tall.
    const Color32 stripe = Pick(c.Recipe.Colors, c.Rand(x, 0, 2));
    for (int y = 0; y < N; ++y) c.At(x, y) = Shade(stripe, 0.88f + 0.2f * c.Rand(x, y / 2, 4));
  }
}

void Rings(Canvas& c) {
  const Color32 bark = PaletteAt(c.Recipe.Accent, 0, Shade(PaletteAt(c.Recipe.Colors, 0, {}), 0.6f));
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // The centre lies between pixels 7 and 8, which keeps the rings symmetrical on 16 pixels.
      // Halfway along a side, column 0 is 7.52 away and becomes bark while column 1 at 6.52 is
      // wood; the corners fill with bark.
      const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
      if (d > 6.6f) {
        c.At(x, y) = Shade(bark, 0.9f + 0.2f * c.Rand(x, y));
        continue;
      }
      // A ring is about 1.33 pixels wide, and the jitter roughens its border. Odd and even rings
      // alternate between the first two colours.
      const int ring = int(d * 0.75f + 0.3f * c.Rand(x, y));
      c.At(x, y) = PaletteAt(c.Recipe.Colors, std::size_t(ring % 2), {});
    }
}

// Punches fully transparent holes into about 17% of the speckled pixels.
void Leaves(Canvas& c) {
  c.FillSpeckle(c.Recipe.Colors);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if (c.Rand(x, y, 11) < 0.17f) c.At(x, y) = Clear;
}

void Ore(Canvas& c) {
  c.FillSpeckle(c.Recipe.Colors);
  const int clusters = 4 + int(c.Rand(0, 0, 13) * 2.0f);
  for (int i = 0; i < clusters; ++i) {
    // Centres fall on 2 to 13, so the 3 by 3 cluster stays within 1 to 14 and never wraps over the
    // tile edge.
    const int cx = 2 + int(c.Rand(i, 1, 14) * 12.0f), cy = 2 + int(c.Rand(i, 2, 14) * 12.0f);
    // The centre and its four direct neighbours are always candidates, corners only 40% of the
    // time; then 80% of the candidates are painted. The draws depend on the pixel, not on the
    // cluster, so overlapping clusters pick the same tone.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx == 0 || dy == 0 || c.Rand(cx + dx, cy + dy, 15) < 0.4f) && c.Rand(cx + dx, cy + dy, 16) < 0.8f)
          c.At(cx + dx, cy + dy) = Pick(c.Recipe.Accent, c.Rand(cx + dx, cy + dy, 17));
  }
}

// Bricks of `rows` pixels height and `width` pixels length, every second row shifted by half.
void BrickWall(Canvas& c, int rows, int width) {
  const Color32 mortar = PaletteAt(c.Recipe.Accent, 0, {170, 170, 160, 255});
  for (int y = 0; y < N; ++y) {
    const int row = y / rows;
    const int shift = (row % 2) * (width / 2);
    for (int x = 0; x < N; ++x) {
      // In a shifted row of Bricks, x = 12 gives (12 + 4) / 8 = brick 2, so the row holds a half
      // brick at each end and a whole one between. The last pixel row and column of a brick are
      // its mortar.
      const int brick = (x + shift) / width;
      if (y % rows == rows - 1 || (x + shift) % width == width - 1) {
        c.At(x, y) = mortar;
        continue;
      }
      const Color32 tone = Pick(c.Recipe.Colors, c.Rand(brick, row, 21));
      c.At(x, y) = Shade(tone, 0.9f + 0.18f * c.Rand(x, y));
    }
  }
}
void Bricks(Canvas& c) { BrickWall(c, 4, 8); }
void LargeBricks(Canvas& c) { BrickWall(c, 8, 16); }

void Cobble(Canvas& c) {
  struct Seed {
    float x, y;
  };
  std::vector<Seed> seeds;
  for (int i = 0; i < 10; ++i) seeds.push_back({c.Rand(i, 0, 31) * N, c.Rand(i, 1, 31) * N});
  const Color32 gap = PaletteAt(c.Recipe.Accent, 0, {60, 60, 60, 255});
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Finds the nearest and second nearest stone centre. The nearest one owns the pixel, and its
      // index later picks the tone for the whole stone.
      float best = 1e9f, second = 1e9f;
      int owner = 0;
      for (int i = 0; i < int(seeds.size()); ++i) {
        // Wrapped distance keeps the tile seamless.
        float dx = std::fabs(float(x) + 0.5f - seeds[std::size_t(i)].x), dy = std::fabs(float(y) + 0.5f - seeds[std::size_t(i)].y);
        // Centres 15 pixels apart across the tile are only 16 - 15 = 1 apart across the seam.
        dx = std::min(dx, N - dx);
        dy = std::min(dy, N - dy);
        const float d = std::sqrt(dx * dx + dy * dy);
        // The former best must move down to second, or the gap test below would compare with the
        // wrong stone.
        if (d < best) {
          second = best;
          best = d;
          owner = i;
        } else if (d < second) {
          second = d;
        }
      }
      // Near the border between two stones both distances are almost equal, so a small difference
      // marks the gap.
      if (second - best < 0.9f) {
        c.At(x, y) = gap;
        continue;
      }
      const Color32 stone = Pick(c.Recipe.Colors, c.Rand(owner, 0, 32));
      // Brightness falls with distance from the centre, which makes the stone look rounded: 3
      // pixels out the factor is 0.93 before jitter.
      c.At(x, y) = Shade(stone, 1.08f - 0.05f * best + 0.08f * c.Rand(x, y));
    }
  // The first accent colour is the gap, so moss needs at least a second one. The coarse noise
  // keeps it in patches, and the per-pixel draw thins them.
  if (!c.Recipe.Accent.empty() && c.Recipe.Accent.size() > 1)  // moss
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x)
        if (ValueNoise(c.Recipe.Seed + 5, x, y, 4) > 0.58f && c.Rand(x, y, 33) < 0.8f)
          c.At(x, y) = Pick({c.Recipe.Accent.begin() + 1, c.Recipe.Accent.end()}, c.Rand(x, y, 34));
}

void Glass(Canvas& c) {
  const Color32 frame = PaletteAt(c.Recipe.Colors, 0, {220, 235, 240, 255});
  const Color32 pane = PaletteAt(c.Recipe.Colors, 1, {200, 225, 235, 40});
  const Color32 streak = PaletteAt(c.Recipe.Accent, 0, {255, 255, 255, 140});
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const bool edge = x == 0 || y == 0 || x == N - 1 || y == N - 1;
      // A two-pixel diagonal streak and a thinner one beside it, kept one pixel clear of the
      // frame.
      const bool shine = (x + y == 6 || x + y == 7 || x + y == 11) && x > 1 && y > 1 && x < N - 2 && y < N - 2;
      c.At(x, y) = edge ? frame : (shine ? streak : pane);
    }
}

void Water(Canvas& c) {
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // 0.785 is close to a quarter of pi, so a wave spans about 8 pixels and two fit across the
      // tile. The inner sine bends the crests by up to 2 pixels.
      const float wave = std::sin((float(x) + 2.0f * std::sin(float(y) * 0.8f)) * 0.785f);
      Color32 px = Pick(c.Recipe.Colors, 0.5f + 0.35f * wave * ValueNoise(c.Recipe.Seed, x, y, 4) + 0.15f * c.Rand(x, y));
      // Highlights only the crests; with an empty accent palette the pixel keeps its colour.
      if (wave > 0.92f && c.Rand(x, y, 41) < 0.6f) px = PaletteAt(c.Recipe.Accent, 0, px);
      c.At(x, y) = px;
    }
}

// Grass tufts and seaweed: blades rising from the bottom row with a slight lean.
void Blades(Canvas& c) {
  const int blades = 7 + int(c.Rand(0, 0, 51) * 3.0f);
  for (int i = 0; i < blades; ++i) {
    float x = 1.0f + c.Rand(i, 0, 52) * 14.0f;
    const float lean = (c.Rand(i, 1, 52) - 0.5f) * 0.5f;
    // Heights run from 6 to 14, so the tallest blade ends at row 2 and the top two rows stay
    // clear.
    const int height = 6 + int(c.Rand(i, 2, 52) * 9.0f);
    for (int h = 0; h < height; ++h) {
      const int y = N - 1 - h;
      c.At(int(x), y) = Shade(Pick(c.Recipe.Colors, c.Rand(i, h, 53)), 0.75f + 0.35f * float(h) / float(height));
      // Without the clamp a leaning blade would wrap round and continue on the opposite side.
      x = std::clamp(x + lean, 0.0f, float(N - 1));
    }
  }
}

void Flower(Canvas& c) {
  const Color32 stem = PaletteAt(c.Recipe.Accent, 0, {60, 130, 40, 255});
  const Color32 heart = PaletteAt(c.Recipe.Accent, 1, {240, 220, 60, 255});
  for (int y = 7; y < N; ++y) c.At(7, y) = stem;
  c.At(6, 11) = c.At(5, 10) = c.At(8, 12) = c.At(9, 11) = stem;
  // Petals come after the stem and cover its top pixel at (7, 7); the heart comes last because the
  // petals also fill the middle.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (std::abs(dx) + std::abs(dy) <= 3 && !(std::abs(dx) == 2 && std::abs(dy) == 2))
        c.At(7 + dx, 5 + dy) = Shade(Pick(c.Recipe.Colors, c.Rand(dx + 3, dy + 3, 61)), 0.9f + 0.15f * c.Rand(dx, dy));
  c.At(7, 5) = heart;
}

void Bush(Canvas& c) {
  for (int i = 0; i < 6; ++i) {
    // Twigs start close together, between columns 6 and 9, and spread by up to 0.7 columns per row
    // as they climb.
    float x = 7.5f + (c.Rand(i, 0, 71) - 0.5f) * 3.0f, y = float(N - 1);
    const float dx = (c.Rand(i, 1, 71) - 0.5f) * 1.4f;
    const int length = 6 + int(c.Rand(i, 2, 71) * 8.0f);
    for (int s = 0; s < length; ++s) {
      c.At(int(x), int(y)) = Pick(c.Recipe.Colors, c.Rand(i, s, 72));
      x = std::clamp(x + dx, 0.0f, float(N - 1));
      y -= 1.0f;
    }
  }
}

void Tiles(Canvas& c) {
  for (int y = 0; y < N; ++y) {
    const int row = y / 4;
    const int shift = (row % 2) * 2;
    for (int x = 0; x < N; ++x) {
      Color32 px = Shade(Pick(c.Recipe.Colors, c.Rand((x + shift) / 4, row, 81)), 0.95f + 0.1f * c.Rand(x, y));
      // The first match wins: a pixel in both the bottom row and the left column of a tile gets
      // only the 0.62 shadow.
      if (y % 4 == 3) px = Shade(px, 0.62f);
      else if ((x + shift) % 4 == 0) px = Shade(px, 0.8f);
      else if (y % 4 == 0) px = Shade(px, 1.1f);
      c.At(x, y) = px;
    }
  }
}

void Bevel(Canvas& c) {
  const Color32 base = PaletteAt(c.Recipe.Colors, 0, {200, 200, 200, 255});
  const Color32 light = PaletteAt(c.Recipe.Colors, 1, Shade(base, 1.2f));
  const Color32 dark = PaletteAt(c.Recipe.Colors, 2, Shade(base, 0.7f));
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      Color32 px = Shade(base, 0.97f + 0.06f * c.Rand(x, y));
      if (x == 0 || y == 0) px = light;
      // Tested after the light edge, so the two corners where light and dark meet turn dark.
      if (x == N - 1 || y == N - 1) px = dark;
      c.At(x, y) = px;
    }
}

void Layers(Canvas& c) {
  for (int y = 0; y < N; ++y) {
    // A fixed position in the palette for each row: with three colours, rows 0 to 2 take the last,
    // rows 5, 10 and 15 the first, and the others the middle one.
    const float band = (y < 3) ? 0.9f : (y % 5 == 0 ? 0.1f : 0.5f);
    for (int x = 0; x < N; ++x) c.At(x, y) = Shade(Pick(c.Recipe.Colors, band), 0.94f + 0.1f * c.Rand(x, y));
  }
}

void Wool(Canvas& c) {
  const Color32 base = PaletteAt(c.Recipe.Colors, 0, {230, 230, 230, 255});
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Diagonal stripes two pixels wide; their period of 4 divides the tile size, so they carry
      // on across the seam.
      const float weave = ((x + y) % 4 < 2) ? 1.0f : 0.93f;
      c.At(x, y) = Shade(base, weave * (0.95f + 0.08f * c.Rand(x, y)));
    }
}

void Marble(Canvas& c) {
  const Color32 base = PaletteAt(c.Recipe.Colors, 0, {235, 235, 230, 255});
  const Color32 vein = PaletteAt(c.Recipe.Accent, 0, {170, 170, 175, 255});
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Veins run where the sine crosses zero. 0.39 per pixel makes a period of about 16, so the
      // diagonals nearly meet at the tile edges, and the noise bends them by up to 3 radians.
      const float v = std::sin((float(x) + float(y)) * 0.39f + 3.0f * ValueNoise(c.Recipe.Seed, x, y, 4));
      c.At(x, y) = std::fabs(v) < 0.12f ? vein : Shade(base, 0.97f + 0.05f * c.Rand(x, y));
    }
}

void CactusSide(Canvas& c) {
  const Color32 spine = PaletteAt(c.Recipe.Accent, 0, {230, 230, 190, 255});
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      Color32 px = c.Speckle(c.Recipe.Colors, x, y);
      if (x == 2 || x == 7 || x == 12) px = Shade(px, 0.7f);
      // Spines sit right beside the dark ribs in every fourth row; the seed chooses which, so seed
      // 1 gives rows 1, 5, 9 and 13.
      if ((x == 1 || x == 8 || x == 13) && y % 4 == int(c.Recipe.Seed % 4)) px = spine;
      c.At(x, y) = px;
    }
}

using PatternFn = void (*)(Canvas&);
// Built on the first call and shared afterwards. A new pattern needs an entry here and its name in
// PatternNames, which is a separate handwritten list.
const std::map<std::string, PatternFn>& Patterns() {
  static const std::map<std::string, PatternFn> patterns = {
      {"Noise", Noise},   {"TopLayer", TopLayer}, {"Planks", Planks},   {"LogSide", LogSide},
      {"Rings", Rings},   {"Leaves", Leaves},     {"Ore", Ore},         {"Bricks", Bricks},
      {"LargeBricks", LargeBricks}, {"Cobble", Cobble}, {"Glass", Glass}, {"Water", Water},
      {"Blades", Blades}, {"Flower", Flower},     {"Bush", Bush},       {"Tiles", Tiles},
      {"Bevel", Bevel},   {"Layers", Layers},     {"Wool", Wool},       {"Marble", Marble},
      {"CactusSide", CactusSide},
  };
  return patterns;
}

}  // namespace

bool TexturePainter::IsKnownPattern(const std::string& pattern) { return Patterns().count(pattern) != 0; }

const char* TexturePainter::PatternNames() {
  return "Noise, TopLayer, Planks, LogSide, Rings, Leaves, Ore, Bricks, LargeBricks, Cobble, Glass, Water, "
         "Blades, Flower, Bush, Tiles, Bevel, Layers, Wool, Marble, CactusSide";
}

std::vector<Color32> TexturePainter::Paint(const TextureRecipe& recipe) {
  Canvas canvas{recipe};
  auto it = Patterns().find(recipe.Pattern);
  if (it == Patterns().end()) return MissingTexture();
  it->second(canvas);
  // The move is needed: returning a member of a local would otherwise copy the pixels.
  return std::move(canvas.Pixels);
}

std::vector<Color32> TexturePainter::MissingTexture() {
  std::vector<Color32> pixels(N * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      pixels[std::size_t(y * N + x)] = ((x / 4 + y / 4) % 2) ? Color32{255, 0, 255, 255} : Color32{20, 20, 20, 255};
  return pixels;
}

}  // namespace Stonemere
