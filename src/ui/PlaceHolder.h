#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class Button;
class GameObject;
class Image;
class InventoryManager;
class ItemUI;
class ToolBar;

// One tool-bar slot. During play its select button makes it the current slot; while the
// inventory is open that button is off and the slot entry's own button takes the picked block.
class PlaceHolder : public Component {
 public:
  // Scene-authored.
  ItemUI* ItemUIHand = nullptr;
  Button* _buttonSelect = nullptr;
  Image* _itemIcon = nullptr;
  GameObject* _highlightPlaceholder = nullptr;

  int ID = 0;

  void Init(ToolBar* toolBar, InventoryManager* inventoryManager, int id);
  void TogglePlaceholder();
  void ActivePlaceholder();
  void DeactivePlaceholder();
  void InInventory();
  void NotInInventory();
  void SetIcon(const std::string& icon);
  bool IsInInventory() const { return _isInInventory; }
  bool IsMarked() const;

  void Awake() override;

 private:
  InventoryManager* _inventoryManager = nullptr;
  ToolBar* _toolBar = nullptr;
  bool _isInInventory = false;
};

}  // namespace Stonemere
