#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Affine2D.h"

namespace Stonemere {

class Graphic;
class RectTransform;

// How a canvas scales from its reference resolution to the screen.
enum class CanvasScaleMode {
  Expand,              // the whole reference area always fits: the smaller of the two ratios
  MatchWidthOrHeight,  // a blend of the width and height ratios, on a logarithmic scale
};

// A screen-space interface root. It scales its children from a reference resolution so the same
// layout serves 1280x720, full HD and a phone held either way. By default the reference area
// always fits on the screen and the spare room goes to the side the screen is longer on, where
// anchored elements spread out.
class Canvas : public Component {
 public:
  Vector2 ReferenceResolution{1920.0f, 1080.0f};
  CanvasScaleMode ScaleMode = CanvasScaleMode::Expand;
  float MatchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  // The scale never goes below this (0: no floor), so text stays readable on small and narrow
  // windows; the canvas then holds less than the reference area and anchored elements move in.
  float MinimumScale = 0.0f;
  // Higher draws later, on top, and is hit first.
  int SortOrder = 0;

  Canvas();
  Canvas(const Canvas& other);
  ~Canvas() override;
  void Awake() override;

  float ScaleFactor() const;
  // The canvas's own rectangle in reference units (pivot at its centre) and its map to the screen.
  UIRect CanvasRect() const;
  Affine2D CanvasToScreen() const;

  // One drawable or hit-testable element of the last layout pass, in drawing order.
  struct Item {
    Graphic* Element;
    UIRect Clip;  // screen rectangle (y up) the element is masked to
    float Alpha;
    bool BlocksPointer;
  };
  // Lays out every active element top down and lists the graphics in drawing order.
  void UpdateLayout();
  const std::vector<Item>& Items() const { return _items; }

 private:
  struct Context {
    UIRect Clip;
    float Alpha;
    bool BlocksPointer;
  };
  void LayoutNode(RectTransform& node, const UIRect& parentRect, const Affine2D& parentToWorld, Context context);

  std::vector<Item> _items;
};

}  // namespace Stonemere
