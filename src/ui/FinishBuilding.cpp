/*
 * Sells the completion of a building at a price worked out from its unfilled cells. SetBuilding
 * fixes the id and the price before opening, and Yes charges that same amount. The building's
 * state is looked up again on confirmation, because it can change while the dialog is open. Only
 * after a successful payment is the building work started and the dialog popped.
 */
#include "ui/FinishBuilding.h"

#include "building/PlayerActions.h"
#include "building/TimedBuilding.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const UserData::AutoBuildingSaving* BuildingRecord(int id) {
  if (!DataManager::HasInstance()) return nullptr;
  const auto& buildings = DataManager::Instance()->UserData.ListAutoBuildingSavings;
  // This points into the saved list, so callers look it up afresh instead of keeping it between
  // calls.
  return id >= 0 && id < int(buildings.size()) ? &buildings[std::size_t(id)] : nullptr;
}

}  // namespace

void FinishBuilding::SetBuilding(int id) {
  _idBuilding = id;
  const UserData::AutoBuildingSaving* building = BuildingRecord(id);
  // Remaining and waiting cells both count as unfilled: 12 remaining and 3 waiting make 15 cells,
  // or 150 gold. A missing record prices at 0, which CanBeFinished refuses.
  const std::size_t cells = building ? building->BitIndexRemaining.size() + building->BitWaiting.size() : 0;
  _amountCoin = GoldPerCell * int(cells);
  if (_text) _text->Text = "You want spend " + std::to_string(_amountCoin) + " gold to finish building?";
}

void FinishBuilding::Awake() {
  if (_yes) _yes->OnClick.Add([this] { Yes(); });
  if (_no) _no->OnClick.Add([this] {
    Close();
    PlayAudio.Invoke(ClickSound);
  });
  if (_exit) _exit->OnClick.Add([this] {
    PlayAudio.Invoke(ClickSound);
    Close();
  });
}

void FinishBuilding::OnChangeEnable() {
  if (ShowAdUnit) ShowAdUnit(AdPlacement, [] {});
  if (ShowBanner) ShowBanner(true);
}

void FinishBuilding::OnChangeDisable() {
  if (ShowBanner) ShowBanner(false);
}

bool FinishBuilding::CanBeFinished() const {
  const UserData::AutoBuildingSaving* building = BuildingRecord(_idBuilding);
  if (!building || building->HasCompleteAutoBuilding || building->HasActiveAutoBuilding || _amountCoin <= 0) return false;
  const TimedBuilding* timed = _playerManager ? _playerManager->_timedBuilding : nullptr;
  // Either kind of timed job on this building blocks the sale; jobs on other buildings do not.
  // Without a timed builder there is no job to check.
  return !timed || (!timed->CompletionRuns(_idBuilding) && !timed->RemovalRuns(_idBuilding));
}

void FinishBuilding::Yes() {
  PlayAudio.Invoke(ClickSound);
  if (!DataManager::HasInstance()) return;
  DataManager& data = *DataManager::Instance();
  // Nothing to buy (finished meanwhile, or already being finished or taken down): no charge.
  if (!CanBeFinished()) {
    Close();
    return;
  }
  // The shortage dialog opens over this one, which stays: nothing is taken.
  if (!data.TakeCoin(_amountCoin, TypeCoin::Gold)) {
    data.ShowNotEnoughCoin(TypeCoin::Gold, FROM::_complete_building);
    return;
  }
  if (_playerManager) _playerManager->BeginBuilding(_idBuilding);
  Close();
}

void FinishBuilding::Close() {
  if (_uiManager) _uiManager->GoBack();
}

}  // namespace Stonemere
