#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Affine2D.h"

namespace Stonemere {

class Canvas;
class Graphic;
class LayoutGroup;
class CanvasGroup;
class RectMask;
class Transform;

// Placement of an interface element inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle; the pivot is a fraction of the element's own rectangle; the anchored
// position is the pivot's offset from the anchor reference point. Coordinates are y up and, at
// the canvas, in screen points with the origin at the bottom left.
class RectTransform : public Component {
 public:
  Vector2 AnchorMin{0.5f, 0.5f};
  Vector2 AnchorMax{0.5f, 0.5f};
  Vector2 Pivot{0.5f, 0.5f};
  Vector2 AnchoredPosition;
  // Size beyond the span of the anchors (the full size when both anchors coincide).
  Vector2 SizeDelta{100.0f, 100.0f};
  Vector3 LocalScale = Vector3::One();
  float LocalRotation = 0.0f;  // degrees about the screen axis, counter-clockwise

  ~RectTransform() override;

  // Shorthands for the common set-ups.
  void SetAnchors(Vector2 min, Vector2 max) {
    AnchorMin = min;
    AnchorMax = max;
  }
  void SetAnchor(Vector2 anchor) { AnchorMin = AnchorMax = anchor; }
  // Fills the parent, inset by the margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void SetSize(Vector2 size);

  // The element's rectangle in its own space (the pivot at the origin).
  UIRect Rect() const;
  Vector2 Size() const { return Rect().Size(); }
  // The pivot in the parent's space.
  Vector2 LocalPosition() const;
  void SetLocalPosition(Vector2 position);
  // Maps the element's own space to canvas space (screen points, y up).
  Affine2D LocalToWorld() const;
  Vector2 WorldPosition() const;
  void SetWorldPosition(Vector2 position);
  // Converts a screen point (y up) to the element's own space.
  Vector2 ScreenPointToLocal(Vector2 screenPoint) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const { return Rect().Contains(ScreenPointToLocal(screenPoint)); }
  // Corners of the rectangle in canvas space: bottom left, top left, top right, bottom right.
  void WorldCorners(Vector2 out[4]) const;
  // The screen rectangle that covers the element (exact when it is not rotated).
  UIRect WorldBounds() const;
  // The same from the last layout pass.
  UIRect CachedWorldBounds() const;

  RectTransform* ParentRect() const;
  Canvas* RootCanvas() const;

  // Layout pass: parent rectangle in, own rectangle and maps out. The canvas calls it top down.
  void ComputeLayout(const UIRect& parentRect, const Affine2D& parentToWorld);
  const UIRect& CachedRect() const { return _cachedRect; }
  const Affine2D& CachedLocalToWorld() const { return _cachedToWorld; }

  // The interface parts of this object and the placements of its children, looked up again
  // only when the object's components or children change (the layout pass runs every frame).
  struct Parts {
    std::vector<Graphic*> Graphics;
    LayoutGroup* Layout = nullptr;
    CanvasGroup* Group = nullptr;
    RectMask* Mask = nullptr;
  };
  const Parts& CachedParts();
  const std::vector<RectTransform*>& ChildRects();

 private:
  UIRect ParentRectOrScreen() const;
  Affine2D ParentToWorld() const;
  Vector2 AnchorReference(const UIRect& parentRect) const;
  UIRect RectIn(const UIRect& parentRect) const;
  Affine2D LocalToParent(const UIRect& parentRect) const;

  UIRect _cachedRect;
  Affine2D _cachedToWorld;
  Parts _parts;
  std::size_t _partsKey = std::size_t(-1);
  std::uint64_t _childrenVersion = 0;  // of the children _childRects was made from
  bool _childRectsMade = false;
  std::vector<RectTransform*> _childRects;
};

}  // namespace Stonemere
