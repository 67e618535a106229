#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Affine2D.h"

namespace Stonemere {

class HighlightOverlay;

// Marks an element the tutorial points at: while this component is enabled, its overlay shows a
// see-through hole over it. The hole is the element's rectangle as of the last FitToTarget, or as
// authored in HoleRect (element space); an empty HoleRect follows the element's rectangle.
class HighlightTarget : public Component {
 public:
  HighlightOverlay* Overlay = nullptr;  // any overlay in the scene when left empty
  UIRect HoleRect;
  float Padding = 8.0f;  // around the hole, in interface units

  // Fits the hole to the element's current rectangle.
  void FitToTarget();
  // The hole in screen space (y up).
  UIRect ScreenHole() const;
};

}  // namespace Stonemere
