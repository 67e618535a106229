#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

RectTransform* ScrollRect::ViewRect() const {
  return Viewport ? Viewport : GetGameObject().GetComponent<RectTransform>();
}

float ScrollRect::ScrollRange() const {
  RectTransform* view = ViewRect();
  if (!Content || !view) return 0.0f;
  return std::max(0.0f, Content->Rect().Height - view->Rect().Height);
}

float ScrollRect::VerticalNormalizedPosition() const {
  const float range = ScrollRange();
  if (!Content || range <= 0.0f) return 1.0f;
  return 1.0f - std::clamp(Content->AnchoredPosition.y / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
  SetOffset((1.0f - std::clamp(position, 0.0f, 1.0f)) * ScrollRange());
}

// Content offset from the top, in the viewport's units; 0 shows the top.
void ScrollRect::SetOffset(float offset) {
  if (!Content) return;
  const float clamped = std::clamp(offset, 0.0f, ScrollRange());
  if (clamped == Content->AnchoredPosition.y) return;
  Content->AnchoredPosition.y = clamped;
  OnValueChanged.Invoke(VerticalNormalizedPosition());
}

float ScrollRect::LocalDeltaY(Vector2 screenDelta) const {
  RectTransform* view = ViewRect();
  return view ? view->LocalToWorld().Inverse().ApplyVector(screenDelta).y : screenDelta.y;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  _dragging = true;
  _velocity = 0.0f;
  // Catch up with the movement that came before the press counted as a drag.
  if (Content) SetOffset(Content->AnchoredPosition.y + LocalDeltaY(e.Position - e.PressPosition - e.Delta));
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!Content) return;
  const float dy = LocalDeltaY(e.Delta);
  SetOffset(Content->AnchoredPosition.y + dy);
  const float dt = Time::UnscaledDeltaTime();
  if (dt > 0.0f) _velocity = dy / dt;
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!Content) return;
  _velocity = 0.0f;
  // A wheel step away from the user shows what is above.
  SetOffset(Content->AnchoredPosition.y - e.ScrollDelta * ScrollSensitivity);
}

void ScrollRect::LateUpdate() {
  if (!Content) return;
  if (_dragging || !Inertia || std::fabs(_velocity) < 1.0f) {
    if (!_dragging) _velocity = 0.0f;
    SetOffset(Content->AnchoredPosition.y);  // stays inside the range when the content shrinks
    return;
  }
  const float dt = Time::UnscaledDeltaTime();
  _velocity *= std::pow(DecelerationRate, dt);
  const float before = Content->AnchoredPosition.y;
  SetOffset(before + _velocity * dt);
  if (Content->AnchoredPosition.y == before) _velocity = 0.0f;  // hit an end
}

}  // namespace Stonemere
