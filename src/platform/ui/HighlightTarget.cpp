/*
 * Works out which part of the screen a marked element takes up, from a stored or current rectangle
 * that is padded and then transformed.
 */
#include "platform/ui/HighlightTarget.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

void HighlightTarget::FitToTarget() {
  // Stores a copy, so later size changes do not show until the next call.
  if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) HoleRect = rect->Rect();
}

UIRect HighlightTarget::ScreenHole() const {
  RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
  if (!rect) return {};
  UIRect local = HoleRect.Width > 0.0f && HoleRect.Height > 0.0f ? HoleRect : rect->Rect();
  // Padding is added in element space and therefore scales with the element; 8 makes a width of
  // 100 into 116.
  local = {local.X - Padding, local.Y - Padding, local.Width + 2 * Padding, local.Height + 2 * Padding};
  const Affine2D m = rect->LocalToWorld();
  const Vector2 c[4] = {m.Apply({local.X, local.Y}), m.Apply({local.XMax(), local.Y}), m.Apply({local.X, local.YMax()}),
                        m.Apply({local.XMax(), local.YMax()})};
  // The box around all four corners also covers a rotated element: a square of 100 turned by 45
  // degrees needs about 141.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Stonemere
