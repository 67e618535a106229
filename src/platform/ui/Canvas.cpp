/*
 * Scales an interface tree to the screen and flattens it into the list that drawing and hit
 * testing share. UpdateLayout starts at the canvas's own RectTransform and LayoutNode walks down
 * from there, giving each node its rectangle and handing on clip, alpha and pointer blocking. The
 * list holds raw Graphic pointers and is rebuilt on each pass, so it shows the tree as it was at
 * the last one.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRuntime.h"

namespace Stonemere {

Canvas::Canvas() = default;

// _items is left out, since its entries point at the other canvas's graphics; the copy has none
// until its own layout pass.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      ReferenceResolution(other.ReferenceResolution),
      ScaleMode(other.ScaleMode),
      MatchWidthOrHeight(other.MatchWidthOrHeight),
      MinimumScale(other.MinimumScale),
      SortOrder(other.SortOrder) {}

Canvas::~Canvas() {
  if (UIRuntime* ui = InterfaceOf(*this)) ui->Canvases().Remove(*this);
}

void Canvas::Awake() {
  if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
  if (UIRuntime* ui = InterfaceOf(*this)) ui->Canvases().Add(*this);
}

float Canvas::ScaleFactor() const {
  const float w = Screen::Width() / std::max(1.0f, ReferenceResolution.x);
  const float h = Screen::Height() / std::max(1.0f, ReferenceResolution.y);
  // With ratios of 2 for the width and 0.5 for the height, a match of 0.5 gives 2^(1 + (-1 - 1) *
  // 0.5) = 1, where a plain average would give 1.25.
  const float scale = ScaleMode == CanvasScaleMode::Expand
                          ? std::min(w, h)
                          : std::exp2(std::log2(w) + (std::log2(h) - std::log2(w)) * std::clamp(MatchWidthOrHeight, 0.0f, 1.0f));
  return std::max(scale, MinimumScale);
}

UIRect Canvas::CanvasRect() const {
  const float s = ScaleFactor();
  const float w = Screen::Width() / s, h = Screen::Height() / s;
  return {-w * 0.5f, -h * 0.5f, w, h};
}

Affine2D Canvas::CanvasToScreen() const {
  const float s = ScaleFactor();
  return {s, 0, 0, s, Screen::Width() * 0.5f, Screen::Height() * 0.5f};
}

void Canvas::UpdateLayout() {
  _items.clear();
  RectTransform* root = GetGameObject().GetComponent<RectTransform>();
  if (!root || !IsActiveAndEnabled()) return;
  LayoutNode(*root, {0, 0, Screen::Width(), Screen::Height()}, {}, {{0, 0, Screen::Width(), Screen::Height()}, 1.0f, true});
}

namespace {
UIRect Intersect(const UIRect& a, const UIRect& b) {
  const float x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  // Rectangles that do not overlap would get a negative size, so it is held at 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

// The context comes by value, so what a node multiplies or clips reaches its descendants but not
// its siblings: alpha 0.5 inside 0.5 gives 0.25.
void Canvas::LayoutNode(RectTransform& node, const UIRect& parentRect, const Affine2D& parentToWorld, Context context) {
  const RectTransform::Parts& parts = node.CachedParts();
  node.ComputeLayout(parentRect, parentToWorld);
  // A layout group places the children; when it also fits its own size, lay this node out again.
  if (parts.Layout && parts.Layout->Enabled() && !parts.Layout->IsDestroyed())
    if (parts.Layout->Arrange(node.CachedRect())) node.ComputeLayout(parentRect, parentToWorld);

  if (parts.Group && parts.Group->Enabled() && !parts.Group->IsDestroyed()) {
    context.Alpha *= parts.Group->Alpha;
    context.BlocksPointer = context.BlocksPointer && parts.Group->BlocksRaycasts;
  }
  if (parts.Mask && parts.Mask->Enabled() && !parts.Mask->IsDestroyed())
    context.Clip = Intersect(context.Clip, node.CachedWorldBounds());

  // A node's graphics go in ahead of its children's, so children are drawn over their parent and
  // hit first.
  for (Graphic* graphic : parts.Graphics)
    if (graphic->Enabled() && !graphic->IsDestroyed()) _items.push_back({graphic, context.Clip, context.Alpha, context.BlocksPointer});

  for (RectTransform* child : node.ChildRects()) {
    GameObject& childObject = child->GetGameObject();
    if (childObject.ActiveSelf() && !childObject.IsDestroyed() && !child->IsDestroyed())
      LayoutNode(*child, node.CachedRect(), node.CachedLocalToWorld(), context);
  }
}

}  // namespace Stonemere
