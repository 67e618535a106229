/*
 * Turns the count of cells left into a slider value, a text and a material list, and opens two
 * dialogs from the HUD. SetProgressBuilding reveals the panel and refreshes all three, while
 * DeactiveProgressBuilding only hides it. Which building is meant is read from the player
 * manager's CurrentBuilding when it is needed, so no copy of it is kept here. Awake binds the
 * buttons to their handlers.
 */
#include "ui/BuildingProgressBar.h"

#include <string>
#include <utility>

#include "building/PlayerActions.h"
#include "data/BuildingMaterials.h"
#include "data/DataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/AppEventTracker.h"
#include "ui/FinishBuilding.h"
#include "ui/MaterialList.h"
#include "ui/UIManager.h"

namespace Stonemere {

void BuildingProgressBar::Awake() {
  if (_finishBuildingButton) _finishBuildingButton->OnClick.Add([this] { OpenFinishBuilding(); });
  if (_removeBuildingButton) _removeBuildingButton->OnClick.Add([this] { OpenRemoveBuilding(); });
  // One handler serves both buttons, with the step of 1 or -1 captured by value. StepLayerView is
  // tested at the press, so it may be connected after Awake.
  for (const auto& [button, direction] : {std::pair{_layerUpButton, 1}, std::pair{_layerDownButton, -1}})
    if (button)
      button->OnClick.Add([this, direction] {
        if (StepLayerView) StepLayerView(direction);
        PlayAudio.Invoke(ClickSound);
      });
}

void BuildingProgressBar::SetProgressBuilding(int amount, int total) {
  if (_panel) _panel->SetActive(true);
  // A model without cells never reaches here from the building code; it reads as done.
  if (_sliderProgress) _sliderProgress->SetValue(total > 0 ? 1.0f - float(amount) / float(total) : 1.0f);
  // The text counts down while the slider fills: 30 cells left of 120 give "30/120" and a slider
  // at 0.75.
  if (_textProgress) _textProgress->Text = std::to_string(amount) + "/" + std::to_string(total);
  ShowMaterials();
}

void BuildingProgressBar::ShowMaterials() {
  if (!_materials) return;
  const int index = _playerManager ? _playerManager->CurrentBuilding : -1;
  // The conditional yields a temporary copy of the saved list, kept alive by the reference until
  // the function ends; `building` points into it and must not outlive this call.
  const auto& placed = _dataManager ? _dataManager->UserData.ListAutoBuildingSavings : std::vector<UserData::AutoBuildingSaving>{};
  const UserData::AutoBuildingSaving* building = index >= 0 && index < int(placed.size()) ? &placed[std::size_t(index)] : nullptr;
  const ModelTemplate* model = building ? _dataManager->GetModelDefinition(building->Id) : nullptr;
  if (!model || !_dataManager->Environment) {
    _materials->Clear();
    return;
  }
  _materials->Show(BuildingMaterials::Left(*model, *building, _dataManager->Environment->BlockTypes(),
                                           _dataManager->UserData.ListItemDatas));
}

void BuildingProgressBar::DeactiveProgressBuilding() {
  if (_panel) _panel->SetActive(false);
}

void BuildingProgressBar::OpenFinishBuilding() {
  using Popup = Analytics::Feature_FORCE_POPUP;
  Analytics::AppEventTracker::PushActionPopup("Auto finish building", "_finishBuildingButton", Popup::ACTION_NAME::_click_button);
  // The dialog is given its building before the push, so it is already set when the dialog opens.
  if (_finishBuilding && _playerManager) _finishBuilding->SetBuilding(_playerManager->CurrentBuilding);
  if (_uiManager && _finishBuilding) _uiManager->PushUIToStack(_finishBuilding->ID());
  PlayAudio.Invoke(ClickSound);
}

void BuildingProgressBar::OpenRemoveBuilding() {
  using Popup = Analytics::Feature_FORCE_POPUP;
  Analytics::AppEventTracker::PushActionPopup("Remove Building", "_removeBuildingButton", Popup::ACTION_NAME::_click_button);
  if (_uiManager && _removeBuilding) _uiManager->PushUIToStack(_removeBuilding->ID());
  PlayAudio.Invoke(ClickSound);
}

}  // namespace Stonemere
