#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace Stonemere {

// One texture of content/textures.json: a pattern painted with a main palette and an accent
// palette (the grass on a dirt side, the ore in the stone, the mortar between bricks).
struct TextureRecipe {
  std::string Name;
  std::string Pattern;
  std::vector<Color32> Colors;
  std::vector<Color32> Accent;
  std::uint32_t Seed = 1;
};

// Paints the pixel-art block faces. Each pattern is a small deterministic function of the
// pixel position and the recipe's seed, so every start-up paints the same atlas.
class TexturePainter {
 public:
  static constexpr int Size = 16;

  static bool IsKnownPattern(const std::string& pattern);
  static const char* PatternNames();  // for error messages
  // Size × Size RGBA pixels, rows from the top of the face.
  static std::vector<Color32> Paint(const TextureRecipe& recipe);
  static std::vector<Color32> MissingTexture();
};

}  // namespace Stonemere
