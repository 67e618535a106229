#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class GameObject;
class Image;
class ItemUI;
class PlaceHolder;
class TabInventory;
class Transform;
struct ItemFactory;

// The block inventory screen: every block of the item catalog with the player's stock. The
// player picks a block, then taps a tool-bar slot, and the block's icon flies into the slot.
class InventoryManager : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Open Inventory";

  ItemUI* CurrentHoldingItemUI = nullptr;
  // Raised when the inventory opens (after its advert) and when it closes.
  Event<> EventOnChangeStatus;

  // Scene-authored.
  // Makes one entry under the given parent (the entry template).
  std::function<ItemUI&(Transform& parent)> _itemUIPrefab;
  const Stonemere::ItemFactory* _itemFactory = nullptr;
  std::vector<Image*> _highlightTab;
  std::vector<TabInventory*> _tabs;
  GameObject* _content = nullptr;
  Image* _tempItemUI = nullptr;
  Button* _closeInventory = nullptr;
  Button* _otherCloseInventory = nullptr;
  UIStack* _runOutBlock = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  // An interstitial at a placement; `done` runs when it is over or was not shown.
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void(bool)> SetPlayerInteracting;
  Event<int> RunOutBlockSetBlock;  // RunOutBlock.SetBlock(block id), before its screen is pushed

  // How long the picked block's icon takes to fly into a slot.
  float FlyDuration = 0.2f;

  const Stonemere::ItemFactory* ItemFactory() const { return _itemFactory; }
  int CurrentTabInventory() const { return _currentTabInventory; }
  void CurrentTabInventory(int tab);
  const std::vector<ItemUI*>& Entries() const { return _currentListItem; }

  void ToggleItem(ItemUI* item);
  void ToggleItemToHand(PlaceHolder* placeHolder);
  ItemUI* GetFirstItem() const;
  void CloseInventory();
  void ClearAllEventOnChangeStatus() { EventOnChangeStatus.Clear(); }

  // The player's stock record of a block, or null.
  static const UserData::ItemData* FindStock(int idItem);

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void BuildEntries();
  void ClearEntries();
  void ShowTabHighlight(int tab, bool visible);
  void FinishOpening();
  void FlyIcon(ItemUI& from, ItemUI& to);

  int _currentTabInventory = 0;
  std::vector<ItemUI*> _currentListItem;
};

}  // namespace Stonemere
