#pragma once
#include <functional>
#include <string>

#include "data/FROM.h"
#include "data/TypeCoin.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class CoinShop;
class DataManager;
class GameObject;
class Label;

// The shortage dialog a refused purchase opens: the way to the coin shop, or a rewarded advert
// for a small amount of the missing currency.
class NotEnoughCoin : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Not Enough Coin";
  static constexpr const char* RewardPlacement = "Buy Coin By Ads";
  static constexpr int RewardGold = 500;
  static constexpr int RewardGem = 5;

  // Scene-authored.
  Label* _text = nullptr;
  Label* _textTitle = nullptr;
  Label* _textBuy = nullptr;
  GameObject* _goldIcon = nullptr;
  GameObject* _gemIcon = nullptr;
  GameObject* _goldIconBuy = nullptr;
  GameObject* _gemIconBuy = nullptr;
  Button* _goToShop = nullptr;
  Button* _buy = nullptr;
  Button* _exit = nullptr;
  Button* _otherExit = nullptr;
  CoinShop* _coinShop = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  DataManager* Data = nullptr;
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  // `granted` runs only when the player watched the advert to its end.
  std::function<void(const std::string& placement, std::function<void()> granted)> ShowRewardVideo;
  std::function<void()> ShowBanner;
  std::function<void()> HideBanner;

  void SetCoinNeed(TypeCoin typeCoin, FROM openFrom);
  TypeCoin CoinNeed() const { return _typeCoin; }
  FROM OpenFrom() const { return _openFrom; }

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void GoToShop();
  void BuyByAdvert();
  void Close();
  bool IsTop() const;

  TypeCoin _typeCoin = TypeCoin::Gold;
  FROM _openFrom = FROM::NONE;
};

}  // namespace Stonemere
