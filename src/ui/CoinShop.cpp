#include "ui/CoinShop.h"

#include <algorithm>
#include <random>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"
#include "ui/NotEnoughCoin.h"
#include "ui/ShopItem.h"
#include "ui/UIManager.h"

namespace Stonemere {

void CoinShop::Awake() {
  for (int i = 0; i < int(_shopItemGold.size()); ++i) _shopItemGold[std::size_t(i)]->Init(this, i);
  for (int i = 0; i < int(_shopItemGem.size()); ++i) _shopItemGem[std::size_t(i)]->Init(this, i);
  ActiveTargetTab(1);
  if (_buttonTabGold) _buttonTabGold->OnClick.Add([this] { ChangeTab(1); });
  if (_buttonTabGem) _buttonTabGem->OnClick.Add([this] { ChangeTab(2); });
  if (_goBack) _goBack->OnClick.Add([this] { Close(); });
}

void CoinShop::ActiveTargetTab(int tab) {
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
  EnableHudCounters();
  if (_uiManager) _uiManager->GoBack();
  PlayAudio.Invoke(ClickSound);
}

void CoinShop::EnableHudCounters() {
  for (Button* counter : {_toggleShopCoinGold, _toggleShopCoinGem})
    if (counter) counter->SetInteractable(true);
}

bool CoinShop::IsOpen() const {
  if (!_uiManager) return false;
  const std::vector<UIStack*>& stack = _uiManager->Stack();
  return std::find(stack.begin(), stack.end(), this) != stack.end();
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
  if (!IsOpen()) EnableHudCounters();
}

void CoinShop::PlayFlyEffect(TypeCoin type, const RectTransform& from) {
  GameObject* effect = type == TypeCoin::Gold ? EffectGold : EffectGem;
  const RectTransform* target = type == TypeCoin::Gold ? GoldPosition : GemPosition;
  if (!effect || !target) return;
  effect->SetActive(true);
  RectTransform* parent = effect->GetComponent<RectTransform>();
  if (!parent) return;
  parent->SetWorldPosition(from.WorldPosition());
  static std::mt19937 random{std::random_device{}()};
  std::uniform_real_distribution<float> spread(-FlySpread, FlySpread);
  std::uniform_int_distribution<int> angle(0, 359);
  const Vector2 to = target->WorldPosition();
  Transform& icons = effect->GetTransform();
  for (int i = 0; i < icons.ChildCount(); ++i) {
    RectTransform* icon = icons.GetChild(i)->GetGameObject().GetComponent<RectTransform>();
    if (!icon) continue;
    const float d = FlyStepSeconds * float(i);
    TweenManager::StopTweens(icon);
    icon->AnchoredPosition = {spread(random), spread(random)};
    icon->LocalRotation = float(angle(random));
    icon->LocalScale = Vector3::Zero();
    TweenManager::Scale(*icon, Vector3::One(), 0.3f).SetDelay(d).SetEase(Ease::OutBack);
    TweenManager::Move(*icon, to, 0.8f).SetDelay(d + 0.5f).SetEase(Ease::InBack);
    TweenManager::Rotate(*icon, 0.0f, 0.5f).SetDelay(d + 0.5f);
    TweenManager::Scale(*icon, Vector3::Zero(), 0.3f).SetDelay(d + 1.3f).SetEase(Ease::OutBack);
  }
}

}  // namespace Stonemere
