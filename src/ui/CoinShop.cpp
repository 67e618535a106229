/*
 * Switches between the gold and gem offers, forwards shortages to a dialog and sends icons from an
 * offer to the HUD. Awake gives the offers a pointer back to the shop, through which they can
 * reach its methods. While the shop is on the UI stack the HUD counter buttons stay as they are;
 * closing or leaving the stack makes them interactable again.
 */
#include "ui/CoinShop.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/CoinFlyEffect.h"
#include "ui/NotEnoughCoin.h"
#include "ui/ShopItem.h"
#include "ui/UIManager.h"

namespace Stonemere {

void CoinShop::Awake() {
  for (int i = 0; i < int(_shopItemGold.size()); ++i) _shopItemGold[std::size_t(i)]->Init(this, i);
  for (int i = 0; i < int(_shopItemGem.size()); ++i) _shopItemGem[std::size_t(i)]->Init(this, i);
  // Called directly rather than through ChangeTab, so setting up the first tab plays no click.
  ActiveTargetTab(1);
  if (_buttonTabGold) _buttonTabGold->OnClick.Add([this] { ChangeTab(1); });
  if (_buttonTabGem) _buttonTabGem->OnClick.Add([this] { ChangeTab(2); });
  if (_goBack) _goBack->OnClick.Add([this] { Close(); });
}

void CoinShop::ActiveTargetTab(int tab) {
  // Any other number leaves the current tab and its panels untouched.
  if (tab != 1 && tab != 2) return;
  _currentTab = tab;
  const bool gem = tab == 2;
  for (GameObject* part : {_shopGem, _highlightTabGem})
    if (part) part->SetActive(gem);
  for (GameObject* part : {_shopGold, _highlightTabGold})
    if (part) part->SetActive(!gem);
}

void CoinShop::ChangeTab(int tab) {
  PlayAudio.Invoke(ClickSound);
  ActiveTargetTab(tab);
}

void CoinShop::NeedMoreCoin(TypeCoin typeCoin) {
  if (!_uiManager || !_notEnoughCoin) return;
  _uiManager->PushUIToStack(_notEnoughCoin->ID());
  _notEnoughCoin->SetCoinNeed(typeCoin, FROM::_play_screen);
}

FROM CoinShop::GetTrackingFromUIStack() const {
  return _uiManager ? _uiManager->GetTrackingFromUIStack() : FROM::NONE;
}

FROM CoinShop::GetTrackingFromUIStackPrevious() const {
  return _uiManager ? _uiManager->GetTrackingFromUIStackPrevious() : FROM::NONE;
}

void CoinShop::Close() {
  // The shop has not been popped yet, so this skips the stack check that EnableHudCountersIfClosed
  // makes.
  EnableHudCounters();
  if (_uiManager) _uiManager->GoBack();
  PlayAudio.Invoke(ClickSound);
}

void CoinShop::EnableHudCounters() {
  for (Button* counter : {_toggleShopCoinGold, _toggleShopCoinGem})
    if (counter) counter->SetInteractable(true);
}

void CoinShop::OnChangeEnable() {
  if (ShowAdUnit) ShowAdUnit(AdPlacement, [] {});
  if (ShowBanner) ShowBanner();
}

void CoinShop::OnChangeDisable() {
  if (HideBanner) HideBanner();
  EnableHudCountersIfClosed();
}

void CoinShop::EnableHudCountersIfClosed() {
  // Being disabled while still on the stack, as under a dialog, does not release the counters.
  if (!OnStack()) EnableHudCounters();
}

void CoinShop::PlayFlyEffect(TypeCoin type, const RectTransform& from) {
  GameObject* effect = type == TypeCoin::Gold ? EffectGold : EffectGem;
  const RectTransform* target = type == TypeCoin::Gold ? GoldPosition : GemPosition;
  RectTransform* parent = effect ? effect->GetComponent<RectTransform>() : nullptr;
  if (!parent || !target) return;
  // The icons scatter in local coordinates around the parent, so it has to stand at the offer
  // before Play starts them.
  parent->SetWorldPosition(from.WorldPosition());
  CoinFlyEffect::Play(*effect, *target);
}

}  // namespace Stonemere
