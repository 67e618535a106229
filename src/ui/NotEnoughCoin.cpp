/*
 * Words the dialog for the currency that is missing and offers two ways to get it. SetCoinNeed
 * stores the currency and the place the dialog was opened from; the shop path reports both, and
 * the advert path picks the reward by currency. Closing pops the stack only while this dialog is
 * on top.
 */
#include "ui/NotEnoughCoin.h"

#include "data/DataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/AppEventTracker.h"
#include "ui/CoinShop.h"
#include "ui/UIManager.h"

namespace Stonemere {

void NotEnoughCoin::Awake() {
  if (_goToShop) _goToShop->OnClick.Add([this] { GoToShop(); });
  if (_buy) _buy->OnClick.Add([this] { BuyByAdvert(); });
  if (_exit) _exit->OnClick.Add([this] { Close(); });
  if (_otherExit) _otherExit->OnClick.Add([this] { Close(); });
}

void NotEnoughCoin::SetCoinNeed(TypeCoin typeCoin, FROM openFrom) {
  _typeCoin = typeCoin;
  _openFrom = openFrom;
  // For other currencies the type and origin are stored, but the texts and icons stay as they
  // were.
  if (typeCoin != TypeCoin::Gold && typeCoin != TypeCoin::Gem) return;
  const bool gem = typeCoin == TypeCoin::Gem;
  if (_text) _text->Text = gem ? "You need more gem!" : "You need more coin!";
  if (_textTitle) _textTitle->Text = gem ? "NOT ENOUGH GEM" : "NOT ENOUGH COIN";
  if (_textBuy) _textBuy->Text = gem ? "+5" : "+500";
  for (GameObject* icon : {_gemIcon, _gemIconBuy})
    if (icon) icon->SetActive(gem);
  for (GameObject* icon : {_goldIcon, _goldIconBuy})
    if (icon) icon->SetActive(!gem);
}

void NotEnoughCoin::GoToShop() {
  if (!_uiManager) return;
  // The dialog is taken off before the shop is pushed, so going back from the shop does not return
  // to it.
  _uiManager->GoBack();
  if (_coinShop) _uiManager->PushUIToStack(_coinShop->ID());
  using Shop = Analytics::Feature_SHOP;
  Analytics::AppEventTracker::PushActionUserInShopCoin(
      "", _typeCoin == TypeCoin::Gem ? Shop::TYPE_SHOP::_gem : Shop::TYPE_SHOP::_coin, Shop::ACTION_TYPE::_action,
      Shop::ACTION_NAME::_show_more_offer, _openFrom);
}

void NotEnoughCoin::BuyByAdvert() {
  if (!ShowRewardVideo) return;
  // Copied now, so a SetCoinNeed call during the advert cannot change which currency is paid.
  const TypeCoin type = _typeCoin;
  ShowRewardVideo(RewardPlacement, [this, type] {
    if (Data) Data->AddCoin(type == TypeCoin::Gem ? RewardGem : RewardGold, type);
    // The reward is kept even if the dialog has gone meanwhile; only this dialog is closed.
    if (IsTop()) Close();
  });
}

void NotEnoughCoin::Close() {
  // IsTop is false without a manager, so the pointer needs no check of its own.
  if (IsTop()) _uiManager->GoBack();
}

bool NotEnoughCoin::IsTop() const { return _uiManager && _uiManager->Top() == this; }

void NotEnoughCoin::OnChangeEnable() {
  if (ShowAdUnit) ShowAdUnit(AdPlacement, [] {});
  if (ShowBanner) ShowBanner();
}

void NotEnoughCoin::OnChangeDisable() {
  if (HideBanner) HideBanner();
}

}  // namespace Stonemere
