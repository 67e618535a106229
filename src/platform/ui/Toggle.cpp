/*
 * Keeps an on/off state and its check mark object in step; clicks go through the notifying setter,
 * while Awake only refreshes the visuals.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"

namespace Stonemere {

void Toggle::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Toggle::SetIsOn(bool on) {
  const bool changed = on != _isOn;
  _isOn = on;
  UpdateVisuals();
  // Comes last, so listeners see the new state and check mark.
  if (changed) OnValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  UpdateVisuals();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsActiveAndEnabled() && Interactable()) SetIsOn(!_isOn);
}

void Toggle::UpdateVisuals() {
  if (Checkmark) Checkmark->SetActive(_isOn);
}

}  // namespace Stonemere
