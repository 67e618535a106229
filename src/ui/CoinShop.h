#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/TypeCoin.h"
#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class DataManager;
class GameObject;
class Image;
class NotEnoughCoin;
class RectTransform;
class ShopItem;

// The coin shop: exchange offers on a gold tab (1) and a gem tab (2). A purchase the balances
// cannot pay opens the shortage dialog for the currency that was short.
class CoinShop : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Open Coin Shop";
  static constexpr int ClickSound = 0;

  // Scene-authored.
  GameObject* EffectGold = nullptr;
  GameObject* EffectGem = nullptr;
  RectTransform* GoldPosition = nullptr;
  RectTransform* GemPosition = nullptr;
  Image* Gold = nullptr;
  Image* Gem = nullptr;
  std::vector<ShopItem*> _shopItemGold;
  std::vector<ShopItem*> _shopItemGem;
  GameObject* _shopGold = nullptr;
  GameObject* _shopGem = nullptr;
  GameObject* _highlightTabGold = nullptr;
  GameObject* _highlightTabGem = nullptr;
  Button* _buttonTabGold = nullptr;
  Button* _buttonTabGem = nullptr;
  Button* _goBack = nullptr;
  Button* _toggleShopCoinGold = nullptr;
  Button* _toggleShopCoinGem = nullptr;
  NotEnoughCoin* _notEnoughCoin = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  DataManager* Data = nullptr;
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void()> ShowBanner;
  std::function<void()> HideBanner;
  Event<int> PlayAudio;

  void ActiveTargetTab(int tab);
  void ChangeTab(int tab);
  void NeedMoreCoin(TypeCoin typeCoin);
  FROM GetTrackingFromUIStack() const;
  FROM GetTrackingFromUIStackPrevious() const;
  // Offers call this after a purchase: icons fly from the offer to the HUD counter.
  void PlayFlyEffect(TypeCoin type, const RectTransform& from);
  int CurrentTab() const { return _currentTab; }
  // Gives the HUD counters back once the shop is no longer on the stack, however it left: its
  // back button, or the stack going home from a dialog opened over it (which drops the shop
  // without telling it; ShopCounterRelease calls this when the play screen shows again).
  void EnableHudCountersIfClosed();

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void Close();
  void EnableHudCounters();

  int _currentTab = 1;
};

}  // namespace Stonemere
