/*
 * Sends pointer clicks and presses from code through one guarded path.
 */
#include "platform/ui/Button.h"

namespace Stonemere {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActiveAndEnabled() || !Interactable()) return;
  OnClick.Invoke();
}

}  // namespace Stonemere
