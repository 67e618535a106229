/*
 * Asks before a building is taken down: yes hands the player's current building to the removal,
 * and all three buttons pop the screen. The banner is visible only while the dialog is enabled.
 */
#include "ui/RemoveBuilding.h"

#include "building/PlayerActions.h"
#include "platform/ui/Button.h"
#include "ui/UIManager.h"

namespace Stonemere {

void RemoveBuilding::Awake() {
  if (_yesButton) _yesButton->OnClick.Add([this] { Yes(); });
  if (_noButton) _noButton->OnClick.Add([this] {
    PlayAudio.Invoke(ClickSound);
    Close();
  });
  if (_exit) _exit->OnClick.Add([this] {
    Close();
    PlayAudio.Invoke(ClickSound);
  });
}

void RemoveBuilding::OnChangeEnable() {
  // The empty callback means nothing here waits for the advert to end.
  if (ShowAdUnit) ShowAdUnit(AdPlacement, [] {});
  if (ShowBanner) ShowBanner(true);
}

void RemoveBuilding::OnChangeDisable() {
  if (ShowBanner) ShowBanner(false);
}

void RemoveBuilding::Yes() {
  PlayAudio.Invoke(ClickSound);
  if (_playerManager) _playerManager->BeginRemoveBuilding(_playerManager->CurrentBuilding);
  Close();
}

void RemoveBuilding::Close() {
  if (_uiManager) _uiManager->PopUIToStack();
}

}  // namespace Stonemere
