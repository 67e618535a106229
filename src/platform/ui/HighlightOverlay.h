#pragma once
#include <vector>

#include "platform/ui/Graphic.h"

namespace Stonemere {

class HighlightTarget;

// The tutorial's dimming layer: covers its rectangle (usually the whole screen) in its colour,
// except for a see-through hole over every enabled highlight target. Pointers pass through the
// holes to what lies below and are stopped everywhere else. Smoothness fades the hole edges in
// over that many interface units; the tutorial animates it.
class HighlightOverlay : public Graphic {
 public:
  HighlightOverlay() { Tint = Color(0.0f, 0.0f, 0.0f, 0.72f); }
  float Smoothness = 0.0f;

  // The holes, in the overlay's own space, as of now.
  std::vector<UIRect> Holes() const;
  void Draw(UIPainter& painter, const UIRect& rect, float alpha) override;
  bool HitTest(Vector2 localPoint, const UIRect& rect) const override;
};

}  // namespace Stonemere
