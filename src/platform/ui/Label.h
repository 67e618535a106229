#pragma once
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UIFont.h"

namespace Stonemere {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text label. Line breaks in the text start new lines; with Wrap, long lines also break
// between words to fit the width.
class Label : public Graphic {
 public:
  Label() { RaycastTarget = false; }

  std::string Text;
  float FontSize = 36.0f;
  TextAnchor Alignment = TextAnchor::MiddleCenter;
  bool Wrap = true;
  // Shrinks the font (down to MinFontSize) until the text fits the rectangle.
  bool BestFit = false;
  float MinFontSize = 14.0f;
  // A soft drop shadow under the glyphs keeps text readable over the world.
  Color ShadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 ShadowOffset{2.0f, -2.0f};
  float LineSpacing = 1.0f;

  void Draw(UIPainter& painter, const UIRect& rect, float alpha) override;
  // The size the text takes at the current settings inside a rectangle of the given width.
  Vector2 PreferredSize(float width) const;
  float FittedFontSize(const UIRect& rect) const;

 private:
  // The lines of the last drawing, reused while the text and its box stay the same.
  struct LayoutCache {
    std::string Text;
    float Width = -1.0f, Height = -1.0f, FontSize = 0.0f;
    bool Wrap = false, BestFit = false;
    float FittedSize = 0.0f;
    std::vector<UIFont::Line> Lines;
  };
  const LayoutCache& CachedLayout(const UIRect& rect);
  LayoutCache _cache;
};

}  // namespace Stonemere
