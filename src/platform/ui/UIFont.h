#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"

struct ImFont;

namespace Stonemere {

// The interface typeface from the font atlas, and text measurement with it.
class UIFont {
 public:
  // Null when no interface context exists (headless runs without a font atlas).
  static ImFont* Get();
  // The copy of the typeface best suited to draw at `pixelSize`: large titles use a larger
  // rasterisation so they stay sharp.
  static ImFont* ForPixelSize(float pixelSize);
  // Adds larger rasterisations of the interface typeface to the atlas; call before the first
  // interface frame builds the atlas texture.
  static void AddLargeSizes();
  static float BaseSize();

  struct Line {
    std::string_view Text;
    float Width;
  };
  // Breaks `text` into lines at its line breaks and, when `wrapWidth` > 0, between words.
  static std::vector<Line> Layout(std::string_view text, float size, float wrapWidth);
  static Vector2 Measure(std::string_view text, float size, float wrapWidth = 0.0f);
};

}  // namespace Stonemere
