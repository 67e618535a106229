/*
 * Presents one catalog building's rewards and decides what follows when the player leaves. Init
 * must supply the id before the screen is enabled, since both the analytics event and the labels
 * look it up then. Exit pops the screen and then checks the player's level, while disabling the
 * screen hides the banner and advances the saved counter behind rating requests.
 */
#include "ui/CompleteBuilding.h"

#include "data/BuildingFactory.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleEffect.h"
#include "services/AppEventTracker.h"
#include "services/RemoteConfigControl.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const BuildingData* Entry(const BuildingFactory* factory, int id) {
  // The initial id of -1 fails this test too, so a screen without Init reports nothing and leaves
  // its labels alone.
  if (!factory || id < 0 || id >= int(factory->BuildingDatas.size())) return nullptr;
  return &factory->BuildingDatas[std::size_t(id)];
}

}  // namespace

void CompleteBuilding::Awake() {
  if (_exit) _exit->OnClick.Add([this] { Exit(); });
}

void CompleteBuilding::OnChangeEnable() {
  using Building = Analytics::Feature_BUILDING_SYSTEM;
  if (const BuildingData* building = Entry(_buildingFactory, _idBuilding))
    Analytics::AppEventTracker::PushActionUserInShopBuilding(building->Name, Building::TYPE_BUILDING(building->TagIndex),
                                                             Building::ACTION_TYPE::_end, Building::ACTION_NAME::_completed);
  if (ShowBanner) ShowBanner(true);
  // With an advert connected, the labels are filled from its done callback; otherwise they are
  // filled at once.
  if (ShowAdUnit)
    ShowAdUnit(AdPlacement, [this] { FillLabels(); });
  else
    FillLabels();
}

void CompleteBuilding::FillLabels() {
  const BuildingData* building = Entry(_buildingFactory, _idBuilding);
  if (!building) return;
  if (_expReward) _expReward->Text = "Exp +" + std::to_string(building->ExpReward);
  if (_goldReward) _goldReward->Text = "+" + std::to_string(building->GoldReward);
  if (_gemReward) _gemReward->Text = "+" + std::to_string(building->GemReward);
  if (_houseName) _houseName->Text = "You have got a " + building->Name + "!";
}

void CompleteBuilding::Exit() {
  if (_uiManager) _uiManager->GoBack();
  // After closing, so the level-up popup goes over a rating request opened by the close.
  if (DataManager::HasInstance()) DataManager::Instance()->CheckLevel();
  if (_firework) _firework->Stop();
}

void CompleteBuilding::OnChangeDisable() {
  if (ShowBanner) ShowBanner(false);
  DecideRatingRequest();
}

void CompleteBuilding::DecideRatingRequest() {
  if (!DataManager::HasInstance()) return;
  DataManager& data = *DataManager::Instance();
  if (data.UserData.HasRatingGame) return;
  // The comparison is strict and made before counting. With minBuilding = 3 and a counter of 0,
  // four passes raise it to 4; the fifth finds 3 < 4, resets it and asks.
  if (RemoteConfigControl::minBuilding < data.CountAfterAmountBuildingShowPopupRate) {
    data.CountAfterAmountBuildingShowPopupRate = 0;
    if (_ratingPanel) _ratingPanel();
  } else {
    data.CountAfterAmountBuildingShowPopupRate += 1;
  }
}

}  // namespace Stonemere
