#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

namespace Stonemere {

class Button;
class CoinShop;

// One exchange offer of the coin shop: gives gold or gems (one of the two amounts is non-zero)
// for a price in gold, gems or both (0 for none).
class ShopItem : public Component {
 public:
  // Scene-authored.
  std::int32_t _amountGoldAdd = 0;
  std::int32_t _amountGemAdd = 0;
  std::int32_t _amountGoldTake = 0;
  std::int32_t _amountGemTake = 0;
  Button* _purchase = nullptr;

  void Init(CoinShop* coinShop, int id);
  void Purchase();
  int Id() const { return _id; }

 private:
  CoinShop* _coinShop = nullptr;
  std::int32_t _id = 0;
};

}  // namespace Stonemere
