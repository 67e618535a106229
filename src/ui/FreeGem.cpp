/*
 * Connects a button to a rewarded advert and credits gems from the advert's grant callback, not
 * from the click, which is only reported to analytics.
 */
#include "ui/FreeGem.h"

#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "services/AppEventTracker.h"

namespace Stonemere {

void FreeGem::Awake() {
  if (_freegem) _freegem->OnClick.Add([this] { Claim(); });
}

void FreeGem::Claim() {
  Analytics::AppEventTracker::PushActionPopup("Get free gem", "_freegem", Analytics::Feature_FORCE_POPUP::ACTION_NAME::_click_button);
  if (!ShowRewardVideo) return;
  ShowRewardVideo(RewardPlacement, [] {
    // Captures nothing from the button, so the grant does not depend on this component still
    // existing.
    if (DataManager::HasInstance()) DataManager::Instance()->AddCoin(GemReward, TypeCoin::Gem);
  });
}

}  // namespace Stonemere
