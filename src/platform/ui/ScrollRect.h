#pragma once
#include "platform/engine/Event.h"
#include "platform/ui/UIBehaviour.h"

namespace Stonemere {

class RectTransform;

// A vertical list window: the content (anchored to the top, usually with a fitted vertical or
// grid layout) slides inside the viewport by dragging or the wheel and keeps gliding a little
// after a flick. Presses that turn into drags do not click the buttons in the list.
class ScrollRect : public UIBehaviour {
 public:
  RectTransform* Content = nullptr;
  RectTransform* Viewport = nullptr;  // this element when left empty
  float ScrollSensitivity = 60.0f;    // interface units per wheel step
  bool Inertia = true;
  float DecelerationRate = 0.135f;    // share of the speed left after one second
  Event<float> OnValueChanged;        // the normalised position

  // 1 shows the top of the content, 0 the bottom.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  // How far the content can move: its height beyond the viewport's.
  float ScrollRange() const;

  unsigned HandledEvents() const override { return Drag | Scroll; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  RectTransform* ViewRect() const;
  float LocalDeltaY(Vector2 screenDelta) const;
  void SetOffset(float offset);
  float _velocity = 0.0f;
  bool _dragging = false;
};

}  // namespace Stonemere
