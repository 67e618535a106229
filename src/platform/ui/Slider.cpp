/*
 * Maps a pointer position to a value and the value to anchors of the fill and handle. Pointer
 * input goes through SetValue, so it is clamped and notified like a change made from code.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

float Slider::Clamped(float value) const {
  // Sorting the ends allows Min above Max, where std::clamp with reversed bounds would be
  // undefined.
  const float lo = std::min(Min, Max), hi = std::max(Min, Max);
  value = std::clamp(value, lo, hi);
  return WholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  value = Clamped(value);
  const bool changed = value != _value;
  _value = value;
  UpdateVisuals();
  // Invoked last, so listeners find the value and visuals already updated; a drag that stays on
  // the same value notifies nobody.
  if (changed) OnValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
  _value = Clamped(value);
  UpdateVisuals();
}

// Reversed ends work too: Min 10, Max 0 and value 7 give 0.3. Equal ends would divide by zero.
float Slider::NormalizedValue() const { return Max == Min ? 0.0f : (_value - Min) / (Max - Min); }

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!Interactable()) return;
  RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
  if (!rect) return;
  const UIRect r = rect->Rect();
  const Vector2 local = rect->ScreenPointToLocal(e.Position);
  // Subtracting r.X measures from the left edge: X = -100, width 200 and local x = 50 give 0.75.
  const float t = r.Width > 0.0f ? std::clamp((local.x - r.X) / r.Width, 0.0f, 1.0f) : 0.0f;
  SetValue(Min + (Max - Min) * t);
}

void Slider::UpdateVisuals() {
  // Min and Max are public and may change after the value was stored; clamping keeps the anchors
  // inside the parent.
  const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
  if (FillRect) {
    FillRect->AnchorMin = {0.0f, 0.0f};
    FillRect->AnchorMax = {t, 1.0f};
    FillRect->SizeDelta = {0.0f, 0.0f};
    FillRect->AnchoredPosition = {0.0f, 0.0f};
  }
  if (HandleRect) {
    HandleRect->AnchorMin = {t, 0.5f};
    HandleRect->AnchorMax = {t, 0.5f};
    HandleRect->AnchoredPosition = {0.0f, 0.0f};
  }
}

}  // namespace Stonemere
