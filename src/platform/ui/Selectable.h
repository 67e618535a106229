#pragma once
#include "platform/math/Color.h"
#include "platform/ui/UIBehaviour.h"

namespace Stonemere {

class Graphic;

// Base of the controls a pointer presses: tracks hover and press and tints the target graphic
// for its state, so every control shows the same clear pressed and disabled looks.
class Selectable : public UIBehaviour {
 public:
  Graphic* TargetGraphic = nullptr;  // the picture on the same object when left empty
  Color NormalColor = Color::White();
  Color HighlightedColor{0.95f, 0.95f, 0.95f, 1.0f};
  Color PressedColor{0.72f, 0.72f, 0.72f, 1.0f};
  Color DisabledColor{0.62f, 0.62f, 0.62f, 0.6f};

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  bool IsPressed() const { return _pressed; }
  bool IsHovered() const { return _hovered; }

  unsigned HandledEvents() const override { return Enter | Exit | Down | Up; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;

 protected:
  void RefreshTint();

 private:
  bool _interactable = true;
  bool _pressed = false;
  bool _hovered = false;
};

}  // namespace Stonemere
