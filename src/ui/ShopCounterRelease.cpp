/*
 * Passes each enable on to the coin shop, if connected.
 */
#include "ui/ShopCounterRelease.h"

#include "ui/CoinShop.h"

namespace Stonemere {

void ShopCounterRelease::OnEnable() {
  if (Shop) Shop->EnableHudCountersIfClosed();
}

}  // namespace Stonemere
