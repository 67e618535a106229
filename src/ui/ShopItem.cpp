/*
 * Trades one currency for another in a fixed order: check the offer, check both prices, take them,
 * add the gain, report the purchase, then play the fly effect. A short balance ends it early and
 * asks the shop to prompt for that currency.
 */
#include "ui/ShopItem.h"

#include <string>

#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/AppEventTracker.h"
#include "ui/CoinShop.h"

namespace Stonemere {

void ShopItem::Init(CoinShop* coinShop, int id) {
  _coinShop = coinShop;
  _id = id;
  if (_purchase) _purchase->OnClick.Add([this] { Purchase(); });
}

void ShopItem::Purchase() {
  if (!_coinShop) return;
  _coinShop->PlayAudio.Invoke(CoinShop::ClickSound);
  DataManager* data = _coinShop->Data;
  const bool givesGold = _amountGoldAdd != 0;
  // An offer that gives nothing must not charge anything.
  if (!data || (!givesGold && _amountGemAdd == 0)) return;
  // Both prices are checked before either is taken: an offer that costs gold and gems must not
  // keep the gold when the gems are short.
  if (_amountGoldTake > 0 && data->GetCoin(TypeCoin::Gold) < float(_amountGoldTake)) {
    _coinShop->NeedMoreCoin(TypeCoin::Gold);
    return;
  }
  // For a price of 100 gold and 5 gems, a player with 100 gold and 3 gems stops here with both
  // balances untouched.
  if (_amountGemTake > 0 && data->GetCoin(TypeCoin::Gem) < float(_amountGemTake)) {
    _coinShop->NeedMoreCoin(TypeCoin::Gem);
    return;
  }
  if (_amountGoldTake > 0) data->TakeCoin(_amountGoldTake, TypeCoin::Gold);
  if (_amountGemTake > 0) data->TakeCoin(_amountGemTake, TypeCoin::Gem);
  const TypeCoin gives = givesGold ? TypeCoin::Gold : TypeCoin::Gem;
  // Only one currency is paid out; gold takes precedence if both amounts are set.
  const int amount = givesGold ? _amountGoldAdd : _amountGemAdd;
  data->AddCoin(amount, gives);
  using Shop = Analytics::Feature_SHOP;
  Analytics::AppEventTracker::PushActionUserInShopCoin(std::to_string(amount),
                                                       givesGold ? Shop::TYPE_SHOP::_coin : Shop::TYPE_SHOP::_gem,
                                                       Shop::ACTION_TYPE::_action, Shop::ACTION_NAME::_purchase,
                                                       _coinShop->GetTrackingFromUIStackPrevious());
  if (const RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) _coinShop->PlayFlyEffect(gives, *rect);
}

}  // namespace Stonemere
