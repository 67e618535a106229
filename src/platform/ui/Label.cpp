/*
 * Draws aligned lines of text with an optional shadow. Draw takes its lines and font size from
 * CachedLayout, which measures and breaks the text again when one of the values it compares has
 * changed. FittedFontSize does the shrinking for BestFit, and LineSpacing is applied to heights
 * here rather than in UIFont.
 */
#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/ui/UIFont.h"
#include "platform/ui/UIPainter.h"

namespace Stonemere {

Vector2 Label::PreferredSize(float width) const {
  const Vector2 size = UIFont::Measure(Text, FontSize, Wrap ? width : 0.0f);
  return {size.x, size.y * LineSpacing};
}

float Label::FittedFontSize(const UIRect& rect) const {
  if (!BestFit) return FontSize;
  float size = FontSize;
  // Goes down in steps of 2 and stops at MinFontSize, even if the text still does not fit: from 17
  // with a minimum of 14 it tries 17 and 15, then returns 14. A FontSize at or below the minimum
  // is returned as it is.
  while (size > MinFontSize) {
    const Vector2 measured = UIFont::Measure(Text, size, Wrap ? rect.Width : 0.0f);
    // Half a unit of tolerance keeps rounding from costing a step.
    if (measured.x <= rect.Width + 0.5f && measured.y * LineSpacing <= rect.Height + 0.5f) break;
    size = std::max(MinFontSize, size - 2.0f);
  }
  return size;
}

const Label::LayoutCache& Label::CachedLayout(const UIRect& rect) {
  LayoutCache& c = _cache;
  if (c.Text != Text || c.Width != rect.Width || c.Height != rect.Height || c.FontSize != FontSize || c.Wrap != Wrap ||
      c.BestFit != BestFit) {
    c.Text = Text;
    c.Width = rect.Width;
    c.Height = rect.Height;
    c.FontSize = FontSize;
    c.Wrap = Wrap;
    c.BestFit = BestFit;
    c.FittedSize = FittedFontSize(rect);
    // The lines point into the cached copy, which lives as long as they do.
    c.Lines = UIFont::Layout(c.Text, c.FittedSize, Wrap ? rect.Width : 0.0f);
  }
  return c;
}

void Label::Draw(UIPainter& painter, const UIRect& rect, float alpha) {
  if (Text.empty()) return;
  const LayoutCache& layout = CachedLayout(rect);
  const float size = layout.FittedSize;
  const float lineHeight = size * LineSpacing;
  const std::vector<UIFont::Line>& lines = layout.Lines;
  const float blockHeight = lineHeight * float(lines.size());
  // Relies on TextAnchor listing its values in rows of three: MiddleRight is 5, which gives column
  // 2 and row 1.
  const int column = int(Alignment) % 3, row = int(Alignment) / 3;
  // Top edge of the block (y up): upper rows start at the top, lower rows end at the bottom.
  float top = rect.YMax();
  // In a box from 0 to 100, a block 40 high starts at 70 and ends at 30.
  if (row == 1) top = rect.Y + (rect.Height + blockHeight) * 0.5f;
  if (row == 2) top = rect.Y + blockHeight;
  const Color color = EffectiveColor(alpha);
  // Multiplying by the text's alpha makes the shadow fade along with it.
  const Color shadow = ShadowColor.WithAlpha(ShadowColor.a * color.a);
  for (const UIFont::Line& line : lines) {
    float x = rect.X;
    if (column == 1) x = rect.X + (rect.Width - line.Width) * 0.5f;
    if (column == 2) x = rect.XMax() - line.Width;
    // Splits the extra line height above and below the glyphs: size 36 at spacing 1.5 makes lines
    // of 54, so the text starts 9 lower.
    const float y = top - (lineHeight - size) * 0.5f;
    // Drawn first so that the glyphs cover it.
    if (shadow.a > 0.0f) painter.Text({x + ShadowOffset.x, y + ShadowOffset.y}, line.Text, size, shadow);
    painter.Text({x, y}, line.Text, size, color);
    top -= lineHeight;
  }
}

}  // namespace Stonemere
