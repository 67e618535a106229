#pragma once

namespace Stonemere {

class AdManager;
class CoinShop;
class DataManager;
class NotEnoughCoin;
class RunOutBlock;
struct ItemFactory;
struct PlayHud;

// The screens through which the player gets more currency or blocks: the coin shop, the
// shortage dialog and the run-out dialog, built into the HUD's screen stack and registered there.
struct CoinScreens {
  CoinShop* Shop = nullptr;
  NotEnoughCoin* Shortage = nullptr;
  RunOutBlock* RunOut = nullptr;

  static CoinScreens Build(const PlayHud& hud, const ItemFactory& items);
  // Connects the data manager's links and events, the inventory's run-out call, the tool bar's
  // refresh, the sounds and (with `ads`) the adverts.
  void Connect(const PlayHud& hud, DataManager& data, AdManager* ads) const;
};

}  // namespace Stonemere
