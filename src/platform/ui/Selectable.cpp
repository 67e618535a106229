/*
 * Keeps the interactable, pressed and hovered flags and derives the target graphic's tint from
 * them. Handlers change a flag first and call RefreshTint afterwards, because the tint is computed
 * from the stored flags.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace Stonemere {

void Selectable::Awake() {
  if (!TargetGraphic) TargetGraphic = GetGameObject().GetComponent<Graphic>();
  RefreshTint();
}

void Selectable::SetInteractable(bool interactable) {
  _interactable = interactable;
  // Without this, a control disabled in mid-press would look pressed when enabled again. Hover is
  // kept, so the highlight can return at once.
  if (!interactable) _pressed = false;
  RefreshTint();
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
  _pressed = _hovered = false;
  RefreshTint();
  UIBehaviour::OnDisable();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _hovered = true;
  RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _hovered = false;
  RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!_interactable) return;
  _pressed = true;
  RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  _pressed = false;
  RefreshTint();
}

// The order sets the priority: a disabled control under the pointer shows DisabledColor, and a
// pressed one hides its hover.
void Selectable::RefreshTint() {
  if (!TargetGraphic) return;
  if (!_interactable)
    TargetGraphic->StateTint = DisabledColor;
  else if (_pressed)
    TargetGraphic->StateTint = PressedColor;
  else if (_hovered)
    TargetGraphic->StateTint = HighlightedColor;
  else
    TargetGraphic->StateTint = NormalColor;
}

}  // namespace Stonemere
