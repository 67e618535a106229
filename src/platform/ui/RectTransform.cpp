/*
 * Places an element from its anchors, pivot and size relative to its parent. RectIn and
 * LocalToParent hold the actual rules and take the parent's rectangle as an argument. Rect,
 * LocalToWorld and the functions built on them look that rectangle up through the ancestors on
 * each call and so reflect current values. ComputeLayout gets it from the caller and stores the
 * results, which the cached accessors return until the next pass. An element with a Canvas takes
 * its rectangle and transform from the canvas and ignores its parent element.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TweenManager.h"

namespace Stonemere {

// A tween must never write to an element that is gone.
RectTransform::~RectTransform() {
  if (TweenManager* tweens = TweensOf(*this)) tweens->StopTweens(this);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  AnchorMin = {0.0f, 0.0f};
  AnchorMax = {1.0f, 1.0f};
  // With stretched anchors the pivot's offset moves both edges, so keep the margins symmetric around it.
  SizeDelta = {-(left + right), -(bottom + top)};
  // With a parent 200 wide, left 10, right 30 and pivot 0.5, the width is 160 and the offset is 5
  // - 15 = -10. The pivot lands at 90 and the edges at 10 and 170.
  AnchoredPosition = {left * (1.0f - Pivot.x) - right * Pivot.x, bottom * (1.0f - Pivot.y) - top * Pivot.y};
}

void RectTransform::SetSize(Vector2 size) {
  const UIRect parent = ParentRectOrScreen();
  // Solves the size formula in RectIn for SizeDelta: with anchors 0 and 1 in a parent 800 wide, a
  // width of 500 needs -300. The result holds for the parent's present size; stretched anchors
  // still follow it afterwards.
  SizeDelta = {size.x - (AnchorMax.x - AnchorMin.x) * parent.Width, size.y - (AnchorMax.y - AnchorMin.y) * parent.Height};
}

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  // Starts at this element and does not stop at the first match, so the outermost canvas wins.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
  return found;
}

UIRect RectTransform::ParentRectOrScreen() const {
  // A canvas measures against the screen even when it is nested below another element.
  // ParentToWorld makes the same exception, and the two must agree, or size and position would
  // refer to different parents.
  if (RectTransform* parent = ParentRect(); parent && !GetGameObject().GetComponent<Canvas>()) return parent->Rect();
  return {0.0f, 0.0f, Screen::Width(), Screen::Height()};
}

Affine2D RectTransform::ParentToWorld() const {
  // A canvas starts a new chain, because its LocalToParent already leads to the screen.
  if (RectTransform* parent = ParentRect(); parent && !GetGameObject().GetComponent<Canvas>()) return parent->LocalToWorld();
  return {};
}

Vector2 RectTransform::AnchorReference(const UIRect& parentRect) const {
  const Vector2 anchorMin{parentRect.X + AnchorMin.x * parentRect.Width, parentRect.Y + AnchorMin.y * parentRect.Height};
  const Vector2 anchorMax{parentRect.X + AnchorMax.x * parentRect.Width, parentRect.Y + AnchorMax.y * parentRect.Height};
  // The point between the anchors that AnchoredPosition counts from, chosen by the pivot. For a
  // parent from -400 to 400 with anchors 0.25 and 0.75, the anchors lie at -200 and 200, and pivot
  // 0.5 gives 0.
  return {anchorMin.x + (anchorMax.x - anchorMin.x) * Pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * Pivot.y};
}

UIRect RectTransform::RectIn(const UIRect& parentRect) const {
  if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) return canvas->CanvasRect();
  const Vector2 size{(AnchorMax.x - AnchorMin.x) * parentRect.Width + SizeDelta.x,
                     (AnchorMax.y - AnchorMin.y) * parentRect.Height + SizeDelta.y};
  // The element's own origin is its pivot, so the rectangle is shifted by it: 200 by 100 with
  // pivot (0.5, 0) starts at (-100, 0).
  return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
}

Affine2D RectTransform::LocalToParent(const UIRect& parentRect) const {
  if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) return canvas->CanvasToScreen();
  // Since the origin is the pivot, rotation and scale act around the pivot and leave that point in
  // place.
  return Affine2D::TRS(AnchorReference(parentRect) + AnchoredPosition, LocalRotation, {LocalScale.x, LocalScale.y});
}

UIRect RectTransform::Rect() const { return RectIn(ParentRectOrScreen()); }

Vector2 RectTransform::LocalPosition() const { return AnchorReference(ParentRectOrScreen()) + AnchoredPosition; }

void RectTransform::SetLocalPosition(Vector2 position) {
  // Inverse of LocalPosition. The anchors stay as they are and just the offset changes.
  AnchoredPosition = position - AnchorReference(ParentRectOrScreen());
}

// Recurses through ParentToWorld up to the canvas or the topmost element, so the cost grows with
// the depth; nothing is cached here.
Affine2D RectTransform::LocalToWorld() const { return ParentToWorld() * LocalToParent(ParentRectOrScreen()); }

// The local origin is the pivot, so this is where the pivot lies on the screen, not the centre or
// a corner.
Vector2 RectTransform::WorldPosition() const { return LocalToWorld().Apply({0.0f, 0.0f}); }

// Undoes the parents' transform alone; the element's own rotation and scale do not move its pivot.
void RectTransform::SetWorldPosition(Vector2 position) { SetLocalPosition(ParentToWorld().Inverse().Apply(position)); }

Vector2 RectTransform::ScreenPointToLocal(Vector2 screenPoint) const { return LocalToWorld().Inverse().Apply(screenPoint); }

void RectTransform::WorldCorners(Vector2 out[4]) const {
  const UIRect r = Rect();
  const Affine2D m = LocalToWorld();
  // Without rotation the order is bottom left, top left, top right, bottom right.
  out[0] = m.Apply({r.X, r.Y});
  out[1] = m.Apply({r.X, r.YMax()});
  out[2] = m.Apply({r.XMax(), r.YMax()});
  out[3] = m.Apply({r.XMax(), r.Y});
}

namespace {
// The upright box around the four transformed corners; for a rotated element it is larger than the
// element itself.
UIRect BoundsOf(const UIRect& r, const Affine2D& m) {
  const Vector2 c[4] = {m.Apply({r.X, r.Y}), m.Apply({r.X, r.YMax()}), m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.Y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

UIRect RectTransform::WorldBounds() const { return BoundsOf(Rect(), LocalToWorld()); }

// Uses the values of the last ComputeLayout, so a change made since then does not show, unlike in
// WorldBounds.
UIRect RectTransform::CachedWorldBounds() const { return BoundsOf(_cachedRect, _cachedToWorld); }

const RectTransform::Parts& RectTransform::CachedParts() {
  // Components are only added or removed (removal at the end of a frame), so the count tells.
  const auto& components = GetGameObject().Components();
  if (components.size() == _partsKey) return _parts;
  _partsKey = components.size();
  // Starts from empty parts, or the graphics found earlier would be listed twice and old pointers
  // would remain.
  _parts = {};
  for (const auto& c : components) {
    // A component can match several of these casts, so they are independent tests. Graphics are
    // all kept, in component order; of the other kinds the first one counts.
    if (auto* g = dynamic_cast<Graphic*>(c.get())) _parts.Graphics.push_back(g);
    if (auto* l = dynamic_cast<LayoutGroup*>(c.get()); l && !_parts.Layout) _parts.Layout = l;
    if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && !_parts.Group) _parts.Group = cg;
    if (auto* m = dynamic_cast<RectMask*>(c.get()); m && !_parts.Mask) _parts.Mask = m;
  }
  return _parts;
}

const std::vector<RectTransform*>& RectTransform::ChildRects() {
  const Transform& transform = GetTransform();
  // The flag forces the first build, when the version alone could already match.
  if (transform.ChildrenVersion() == _childrenVersion && _childRectsMade) return _childRects;
  _childrenVersion = transform.ChildrenVersion();
  _childRectsMade = true;
  _childRects.clear();
  // Inactive children are listed too, unlike in LayoutGroup::ActiveChildren, so callers have to
  // check for them.
  for (Transform* child : transform.Children())
    if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) _childRects.push_back(rect);
  return _childRects;
}

// Parents must be computed before their children, because both arguments are the parent's finished
// results. LayoutGroup::FitHeight compares against the rectangle stored here, so after it changes
// SizeDelta this has to run again for the new height to show.
void RectTransform::ComputeLayout(const UIRect& parentRect, const Affine2D& parentToWorld) {
  _cachedRect = RectIn(parentRect);
  _cachedToWorld = parentToWorld * LocalToParent(parentRect);
}

}  // namespace Stonemere
