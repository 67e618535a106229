/*
 * Forwards a tab press to the building shop as the tab's id, after the click sound.
 */
#include "ui/TabBuilding.h"

#include "platform/ui/Button.h"
#include "ui/BuildingShop.h"

namespace Stonemere {

void TabBuilding::Init(BuildingShop* shop) {
  _buildingShop = shop;
  // Repeated Init calls replace the shop but add one handler.
  if (_button && !_wired) {
    _wired = true;
    _button->OnClick.Add([this] { OnPress(); });
  }
}

void TabBuilding::OnPress() {
  if (!_buildingShop) return;
  _buildingShop->PlayClick();
  _buildingShop->CurrentTabBuiding(_id);
}

}  // namespace Stonemere
