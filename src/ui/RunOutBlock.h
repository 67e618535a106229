#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class DataManager;
class Image;
class NotEnoughCoin;
struct ItemFactory;

// The dialog shown when a block's stock is missing: 100 more for 300 gold, or for a rewarded
// advert.
class RunOutBlock : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Toggle Run Out Block";
  static constexpr const char* RewardPlacement = "Refill Block";
  static constexpr int Price = 300;
  static constexpr int RefillAmount = 100;
  static constexpr int ClickSound = 0;

  // Scene-authored.
  Button* _buyNow = nullptr;
  Button* _refill = nullptr;
  Button* _exit = nullptr;
  Button* _otherExit = nullptr;
  NotEnoughCoin* _notEnoughCoin = nullptr;
  Image* _icon = nullptr;
  const ItemFactory* _itemFactory = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  DataManager* Data = nullptr;
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void(const std::string& placement, std::function<void()> granted)> ShowRewardVideo;
  std::function<void()> ShowBanner;
  std::function<void()> HideBanner;
  Event<int> PlayAudio;
  // Raised after blocks were added, so the tool bar shows the new stock.
  Event<> StockRefilled;

  void SetBlock(int id);
  std::int32_t CurrentBlock() const { return _currentBlock; }

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void BuyNow();
  void RefillByAdvert();
  void Refilled();
  void Close();

  std::int32_t _currentBlock = 0;
};

}  // namespace Stonemere
