#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class Button;
class InventoryManager;
struct ItemFactory;

// A tab button of the inventory. Every tab lists the same blocks; a tab press rebuilds the list
// and moves the tab highlight.
class TabInventory : public Component {
 public:
  // Scene-authored.
  const Stonemere::ItemFactory* ItemFactory = nullptr;  // kept with the tab, not read
  int _id = 0;
  Button* _button = nullptr;

  void Init(InventoryManager* inventoryManager);
  void OnPress();

 private:
  InventoryManager* _inventoryManager = nullptr;
  bool _wired = false;
};

}  // namespace Stonemere
