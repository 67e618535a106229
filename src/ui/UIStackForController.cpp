/*
 * Switches the touch controls and stick on when this screen becomes the top and off when it stops
 * being it, and works out the shop's dot anew at each showing.
 */
#include "ui/UIStackForController.h"

#include "data/DataManager.h"
#include "input/DualTouchController.h"
#include "platform/engine/GameObject.h"
#include "ui/BuildingShop.h"

namespace Stonemere {

void UIStackForController::OnChangeEnable() {
  if (_dualTouchController) _dualTouchController->EnableInputController();
  if (_joystick) _joystick->SetActive(true);
  if (_redPointBuildingShop) _redPointBuildingShop->SetActive(NewBuildingAvailable());
}

void UIStackForController::OnChangeDisable() {
  if (_dualTouchController) _dualTouchController->DisableInputController();
  if (_joystick) _joystick->SetActive(false);
  StopAllSequences();
}

bool UIStackForController::NewBuildingAvailable() const {
  if (!_dataManager || !_buildingShop) return false;
  const UserData& record = _dataManager->UserData;
  for (const UserData::Building& entry : record.ListBuildingUnlocks) {
    if (entry.AmountHadBuilding != 0) continue;
    const BuildingData* building = _buildingShop->GetBuildingData(entry.Id);
    // The level itself counts: at level 5 a LevelUnlock of 5 lights the dot, 6 does not. Ids
    // without shop data are passed over.
    if (building && building->LevelUnlock <= record.Level) return true;
  }
  return false;
}

}  // namespace Stonemere
