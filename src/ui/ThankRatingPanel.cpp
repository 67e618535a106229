/*
 * Wires the exit button to play a click and return home through the UI manager.
 */
#include "ui/ThankRatingPanel.h"

#include "platform/ui/Button.h"
#include "ui/UIManager.h"

namespace Stonemere {

void ThankRatingPanel::Awake() {
  if (_exit)
    _exit->OnClick.Add([this] {
      PlayAudio.Invoke(ClickSound);
      if (_uiManager) _uiManager->GoHome();
    });
}

}  // namespace Stonemere
