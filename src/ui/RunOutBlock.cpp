#include "ui/RunOutBlock.h"

#include "data/DataManager.h"
#include "data/ItemFactory.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/NotEnoughCoin.h"
#include "ui/UIManager.h"

namespace Stonemere {

void RunOutBlock::Awake() {
  if (_buyNow) _buyNow->OnClick.Add([this] { BuyNow(); });
  if (_refill) _refill->OnClick.Add([this] { RefillByAdvert(); });
  if (_exit) _exit->OnClick.Add([this] { Close(); });
  if (_otherExit) _otherExit->OnClick.Add([this] { Close(); });
}

void RunOutBlock::SetBlock(int id) {
  _currentBlock = id;
  if (!_icon || !_itemFactory) return;
  const std::vector<Item>& items = _itemFactory->ItemDatas;
  for (const Item& item : items)
    if (item.ID == id) _icon->SetSprite(item.Icon);
}

void RunOutBlock::BuyNow() {
  if (!Data) return;
  if (Data->TakeCoin(Price, TypeCoin::Gold)) {
    Refilled();
    return;
  }
  if (_uiManager && _notEnoughCoin) {
    _uiManager->PushUIToStack(_notEnoughCoin->ID());
    _notEnoughCoin->SetCoinNeed(TypeCoin::Gold, FROM::_play_screen);
  }
}

void RunOutBlock::RefillByAdvert() {
  if (!ShowRewardVideo) return;
  const int block = _currentBlock;
  ShowRewardVideo(RewardPlacement, [this, block] {
    // The block the advert was asked for, even if the dialog was set to another meanwhile.
    _currentBlock = block;
    Refilled();
  });
}

void RunOutBlock::Refilled() {
  if (Data) Data->AddBlock(_currentBlock, RefillAmount);
  StockRefilled.Invoke();
  Close();
  PlayAudio.Invoke(ClickSound);
}

// Only this dialog is closed: a late reward must not pop whatever screen is on top.
void RunOutBlock::Close() {
  if (_uiManager && _uiManager->Top() == this) _uiManager->GoBack();
}

void RunOutBlock::OnChangeEnable() {
  if (ShowAdUnit) ShowAdUnit(AdPlacement, [] {});
  if (ShowBanner) ShowBanner();
}

void RunOutBlock::OnChangeDisable() {
  if (HideBanner) HideBanner();
}

}  // namespace Stonemere
