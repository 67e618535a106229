#pragma once
#include <cstdint>
#include <string>

#include "data/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Stonemere {

class Button;
class GameObject;
class Image;
class InventoryManager;
class Label;
class ToolBar;

// One block entry: in the inventory list (the block and its stock, tap to pick it) or inside a
// tool-bar slot (the block in hand and its stock, tap to drop the picked block there while the
// inventory is open). Its parts are the children "Icon" (picture), "Amount" (count label) and
// "Highlight" (picked / selected mark) and the button on its own object.
class ItemUI : public Component {
 public:
  ItemUI() = default;
  // Copies take the data only; the parts are found again on the copy's own children.
  ItemUI(const ItemUI& other);

  // Inventory entries fill only ID; slot entries hold a whole catalog entry, or ID -1 when empty.
  Stonemere::Item Item;
  bool IsInToolbar = false;

  Stonemere::InventoryManager* InventoryManager() const { return _inventoryManager; }
  Image* Icon() { return Parts()._icon; }
  Label* AmountLabel() { return Parts()._text; }
  Button* GetButton() { return Parts()._button; }
  GameObject* Highlight() { return Parts()._highlight; }

  // Inventory form.
  void Init(Stonemere::InventoryManager* inventoryManager, int idInInventory, int idItem);
  // Slot form: `id` is the slot's number on the tool bar.
  void Init(ToolBar* toolBar, Stonemere::InventoryManager* inventoryManager, int id);

  // Puts block `idItem` into a slot entry, replacing what it held.
  void SetItem(int idItemUIInInventory, int idItem, int amountItem, const std::string& icon);
  // Refreshes the count when the entry already holds `idItem`; fills an empty entry; refuses
  // (false) an entry that holds another block.
  bool AddItem(int idItemUIInInventory, int idItem, int amountItem, const std::string& icon);
  // Lowers the shown count; false when the entry holds nothing.
  bool TakeItem(int amount);
  // Rereads the player's stock of the entry's block.
  void UpdateAmount();

  void SetHighlightItem(bool value);
  void ClearItem();
  void EnableButton();
  void DisableButton();

  int AmountItem() const { return _amountItem; }
  // A slot entry set to 0 empties itself; an inventory entry shows "0".
  void AmountItem(int value);
  bool HasItem() const { return _hasItem; }
  int IdInInventory() const { return _idItemUIInInventory; }

  void Awake() override;

 private:
  ItemUI& Parts();
  void SetClick(Event<>::Handler handler);
  // The stock of a block, 0 without a record.
  static int StockOf(int idItem);
  void CopyCatalogEntry(int idItem);

  Stonemere::InventoryManager* _inventoryManager = nullptr;
  ToolBar* _toolBar = nullptr;
  Image* _icon = nullptr;
  Label* _text = nullptr;
  Button* _button = nullptr;
  GameObject* _highlight = nullptr;
  bool _partsFound = false;
  Event<>::Id _clickId = 0;
  int _idItemUIInInventory = 0;
  int _amountItem = 0;
  bool _hasItem = false;
};

}  // namespace Stonemere
