/*
 * Fills a rectangle around a set of holes and lets pointers through those same holes. Draw and
 * HitTest both call Holes, which asks the targets for their screen rectangles at that moment, so
 * no hole list has to be kept up to date. Draw first fills the area outside the holes, then lays
 * the soft edges inside them.
 */
#include "platform/ui/HighlightOverlay.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/HighlightTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"

namespace Stonemere {

std::vector<UIRect> HighlightOverlay::Holes() const {
  std::vector<UIRect> holes;
  const Affine2D toLocal = Rect().LocalToWorld().Inverse();
  for (HighlightTarget* target : GetScene().FindObjectsOfType<HighlightTarget>()) {
    if (!target->Enabled() || (target->Overlay && target->Overlay != this)) continue;
    const UIRect s = target->ScreenHole();
    const Vector2 a = toLocal.Apply(s.Min()), b = toLocal.Apply(s.Max());
    // The transform may swap the order of the two corners, so the smaller coordinates become the
    // origin and the sizes are made positive.
    holes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
  return holes;
}

bool HighlightOverlay::HitTest(Vector2 p, const UIRect& rect) const {
  if (!rect.Contains(p)) return false;
  for (const UIRect& hole : Holes())
    if (hole.Contains(p)) return false;
  return true;
}

void HighlightOverlay::Draw(UIPainter& painter, const UIRect& rect, float alpha) {
  const Color dim = EffectiveColor(alpha);
  const std::vector<UIRect> holes = Holes();
  // Cut the area into horizontal bands at every hole edge; in each band, fill what no hole covers.
  std::vector<float> ys{rect.Y, rect.YMax()};
  for (const UIRect& h : holes) {
    // Edges beyond the overlay collapse onto its border, where unique removes the duplicates.
    ys.push_back(std::clamp(h.Y, rect.Y, rect.YMax()));
    ys.push_back(std::clamp(h.YMax(), rect.Y, rect.YMax()));
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    const float y0 = ys[i], y1 = ys[i + 1];
    std::vector<std::pair<float, float>> covered;
    // No hole edge lies inside a band, so a hole either spans the band's full height or misses it.
    for (const UIRect& h : holes)
      if (h.Y <= y0 && h.YMax() >= y1) covered.push_back({std::max(h.X, rect.X), std::min(h.XMax(), rect.XMax())});
    std::sort(covered.begin(), covered.end());
    float x = rect.X;
    for (const auto& [from, to] : covered) {
      if (from > x) painter.FillRect({x, y0, from - x, y1 - y0}, dim);
      // x is the right end of what is covered so far. With holes 10 to 50 and 20 to 30, the max
      // keeps x at 50 after the nested one, so nothing is filled twice.
      x = std::max(x, to);
    }
    if (x < rect.XMax()) painter.FillRect({x, y0, rect.XMax() - x, y1 - y0}, dim);
  }
  // Soft edges: the dimming fades out towards the inside of each hole.
  if (Smoothness <= 0.0f) return;
  const Color clear = dim.WithAlpha(0.0f);
  for (const UIRect& h : holes) {
    // Half the shorter side is the limit, or the inner corners would cross over: a 40 by 20 hole
    // with Smoothness 30 uses 10.
    const float s = std::min(Smoothness, std::min(h.Width, h.Height) * 0.5f);
    const Vector2 o[4] = {{h.X, h.YMax()}, {h.XMax(), h.YMax()}, {h.XMax(), h.Y}, {h.X, h.Y}};
    const Vector2 in[4] = {{h.X + s, h.YMax() - s}, {h.XMax() - s, h.YMax() - s}, {h.XMax() - s, h.Y + s}, {h.X + s, h.Y + s}};
    for (int side = 0; side < 4; ++side) {
      const int next = (side + 1) % 4;
      // Each side is a trapezoid from the hole's edge to the inner corners; neighbours share a
      // slanted edge, so they do not overlap.
      const Vector2 quad[4] = {o[side], o[next], in[next], in[side]};
      const Color colors[4] = {dim, dim, clear, clear};
      painter.FillQuad(quad, colors);
    }
  }
}

}  // namespace Stonemere
