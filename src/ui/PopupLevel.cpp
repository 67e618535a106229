/*
 * Pays out the rewards for the levels gained since the popup last counted them. Enabling it runs
 * an advert if one is connected, then Fill adds up gold, gems and unlocked buildings. Collecting
 * grants the sums once or doubled, plays the coin effect and closes after a delay. One flag, set
 * by Fill and cleared by Grant, keeps a filling from being paid twice. Leaving the stack may then
 * open the rating panel.
 */
#include "ui/PopupLevel.h"

#include <algorithm>
#include <limits>

#include "data/BuildingFactory.h"
#include "data/DataManager.h"
#include "data/LevelData.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"
#include "services/AppEventTracker.h"
#include "ui/CoinFlyEffect.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {
int PlayerLevel() { return DataManager::HasInstance() ? DataManager::Instance()->UserData.Level : 0; }

// Rewards are summed and doubled in 64 bits and granted at most at the largest whole amount a
// grant takes, so no table makes a balance wrap round to a negative value.
std::int32_t Clamped(std::int64_t amount) {
  return std::int32_t(std::clamp<std::int64_t>(amount, 0, std::numeric_limits<std::int32_t>::max()));
}

std::vector<UIStack*>::const_iterator Find(const std::vector<UIStack*>& stack, const UIStack* screen) {
  return std::find(stack.begin(), stack.end(), screen);
}
}  // namespace

void PopupLevel::Awake() {
  if (_exit) _exit->OnClick.Add([this] { Collect(); });
  if (_otherExit) _otherExit->OnClick.Add([this] { Collect(); });
  if (_claim) _claim->OnClick.Add([this] { CollectDouble(); });
  // The icon is a template: it stays hidden and only its copies are switched on.
  if (_buildingIcon) _buildingIcon->GetGameObject().SetActive(false);
}

void PopupLevel::InitLevel(int level) {
  // Sets the level that counting starts from, so it has to run before the popup is enabled.
  _lastLevel = level;
  Analytics::AppEventTracker::PushLevelDropUser(std::to_string(level));
}

void PopupLevel::OnChangeEnable() {
  if (SetBannerVisible) SetBannerVisible(true);
  if (ShowAdUnit)
    ShowAdUnit(AdPlacement, [this] { Fill(); });
  else
    Fill();
}

void PopupLevel::OnChangeDisable() {
  if (SetBannerVisible) SetBannerVisible(false);
  // Only once the popup has left the stack: asking while another screen covers it would push
  // the rating over that screen, from inside its own push.
  if (!_uiManager || !_ratingPanel || Find(_uiManager->Stack(), this) != _uiManager->Stack().end()) return;
  // Asks at exactly this level, so a player who has already passed it is not asked here.
  if (PlayerLevel() == RatingLevel && !DataManager::Instance()->UserData.HasRatingGame)
    _uiManager->PushUIToStack(_ratingPanel->ID());
}

void PopupLevel::Fill() {
  _canInteract = true;
  ClearIcons();
  const int level = PlayerLevel();
  std::int64_t gold = 0, gem = 0;
  // Record L - 1 rewards leaving level L; a popup never told its level counts from level 1.
  for (int i = std::max(_lastLevel, 1); level >= i + 1; ++i) {
    // A level beyond the table adds no coins, but its buildings are still shown.
    if (_levelData && i - 1 < int(_levelData->LevelDatas.size())) {
      const LevelData::Level& record = _levelData->LevelDatas[std::size_t(i - 1)];
      gold += record.GoldReward;
      gem += record.GemReward;
    }
    AddUnlockedIcons(i + 1);
  }
  _amountGoldAdd = Clamped(gold);
  _amountGemAdd = Clamped(gem);
  if (_textGold) _textGold->Text = std::to_string(_amountGoldAdd);
  if (_textGem) _textGem->Text = std::to_string(_amountGemAdd);
  // The next filling starts from here, so levels already counted are not added again. The maximum
  // keeps the mark from moving back.
  _lastLevel = std::max(_lastLevel, level);
  TweenManager* tweens = TweensOf(*this);
  if (auto* rect = _claim ? _claim->GetGameObject().GetComponent<RectTransform>() : nullptr; rect && tweens) {
    // Ends a pulse left from an earlier filling and resets the size, so the new one starts from
    // normal scale.
    tweens->StopTweens(rect);
    rect->LocalScale = Vector3::One();
    tweens->Scale(*rect, {1.2f, 1.2f, 1.2f}, 0.2f);
    // The delay equals the length of the growth, so shrinking begins when growing ends.
    tweens->Scale(*rect, Vector3::One(), 0.2f).SetDelay(0.2f);
  }
}

void PopupLevel::ClearIcons() {
  // A template placed under the content object would be destroyed along with the old copies.
  if (_content) GameObject::DestroyChildren(_content->GetTransform());
}

void PopupLevel::AddUnlockedIcons(int level) {
  if (!_buildingFactory || !_buildingIcon || !_content) return;
  for (const BuildingData& building : _buildingFactory->BuildingDatas) {
    if (building.LevelUnlock != level) continue;
    GameObject& copy = GameObject::Instantiate(_buildingIcon->GetGameObject(), &_content->GetTransform());
    copy.SetActive(true);
    if (auto* rect = copy.GetComponent<RectTransform>()) {
      // The copy brings the template's own placement with it, so that is reset under the new
      // parent.
      rect->SetLocalPosition({});
      rect->LocalRotation = 0.0f;
      rect->LocalScale = Vector3::One();
    }
    if (auto* icon = copy.GetComponent<Image>()) icon->SetSprite(building.Icon);
  }
}

void PopupLevel::Collect() {
  if (!_canInteract) return;
  // Granting comes first because it also locks the popup against a second tap during the effect
  // and the delay.
  Grant(1);
  PlayFlyEffect();
  StartSequence(CloseLater());
}

void PopupLevel::CollectDouble() {
  if (!_canInteract || !ShowRewardVideo) return;
  ShowRewardVideo(RewardPlacement, [this] {
    // A reward that arrives after the popup was collected (or a second one for a repeated tap)
    // grants nothing more.
    if (!_canInteract) return;
    Grant(2);
    PlayAudio.Invoke(DataManager::ClickSound);
    PlayFlyEffect();
    StartSequence(CloseLater());
  });
}

void PopupLevel::Grant(int times) {
  // Locked before the data manager is checked, so the popup counts as collected even when there is
  // none.
  _canInteract = false;
  if (!DataManager::HasInstance()) return;
  DataManager& data = *DataManager::Instance();
  // Multiplied in 64 bits before the limit applies: 1,500,000,000 doubled is 3,000,000,000 and is
  // granted as 2,147,483,647.
  data.AddCoin(Clamped(std::int64_t(_amountGemAdd) * times), TypeCoin::Gem);
  data.AddCoin(Clamped(std::int64_t(_amountGoldAdd) * times), TypeCoin::Gold);
}

void PopupLevel::PlayFlyEffect() {
  if (_effectGold && _goldPosition) {
    // Returned to its anchor first, so each run starts from the same place.
    if (auto* rect = _effectGold->GetComponent<RectTransform>()) rect->AnchoredPosition = {};
    CoinFlyEffect::Play(*_effectGold, *_goldPosition);
  }
  if (_effectGem && _gemPosition) {
    if (auto* rect = _effectGem->GetComponent<RectTransform>()) rect->AnchoredPosition = {};
    CoinFlyEffect::Play(*_effectGem, *_gemPosition);
  }
}

Sequence PopupLevel::CloseLater() {
  _canInteract = false;
  // The wait leaves the coin effect time on screen before the popup is popped.
  co_await WaitForSeconds{CloseDelaySeconds};
  if (_uiManager) _uiManager->PopUIToStack();
}

}  // namespace Stonemere
