#pragma once
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Stonemere {

class RectTransform;

// A horizontal bar for a value between Min and Max: the fill grows from the left and the
// handle (when there is one) sits at the value. Dragging or pressing on it sets the value.
class Slider : public Selectable {
 public:
  float Min = 0.0f;
  float Max = 1.0f;
  bool WholeNumbers = false;
  RectTransform* FillRect = nullptr;    // stretched from the left edge to the value
  RectTransform* HandleRect = nullptr;  // anchored at the value
  Event<float> OnValueChanged;

  float Value() const { return _value; }
  // Clamps to [Min, Max] and notifies when the value changes.
  void SetValue(float value);
  // Sets the value without notifying (screens filling in a state).
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | Drag; }
  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override { SetFromPointer(e); }
  void OnDrag(PointerEventData& e) override { SetFromPointer(e); }

 private:
  float Clamped(float value) const;
  void SetFromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float _value = 0.0f;
};

}  // namespace Stonemere
