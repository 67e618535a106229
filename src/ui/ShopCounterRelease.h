#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class CoinShop;

// On the play screen: whenever it shows again, the HUD counters the coin shop disabled work
// again unless the shop is still open under another screen.
class ShopCounterRelease : public Component {
 public:
  CoinShop* Shop = nullptr;

  void OnEnable() override;
};

}  // namespace Stonemere
