#include "input/SelectAndHoldButton.h"

#include "input/InputControllerBase.h"
#include "platform/engine/GameObject.h"

namespace Stonemere {

void SelectAndHoldButton::Hold(bool held) {
  if (DualTouchController) {
    if (_typeAction == Descend) DualTouchController->FlyDown = held;
    if (_typeAction == Climb) DualTouchController->FlyUpward = held;
  }
  if (_highlight) _highlight->SetActive(held);
}

void SelectAndHoldButton::OnPointerDown(PointerEventData&) { Hold(true); }
void SelectAndHoldButton::OnPointerUp(PointerEventData&) { Hold(false); }

// Hidden while held (flying ends), the button would never see its release.
void SelectAndHoldButton::OnDisable() {
  UIBehaviour::OnDisable();
  Hold(false);
}

}  // namespace Stonemere
