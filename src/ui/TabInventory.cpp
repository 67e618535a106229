/*
 * Forwards a tab press to the inventory; repeated Init calls add just one click handler.
 */
#include "ui/TabInventory.h"

#include "platform/ui/Button.h"
#include "ui/InventoryManager.h"

namespace Stonemere {

void TabInventory::Init(InventoryManager* inventoryManager) {
  _inventoryManager = inventoryManager;
  if (_button && !_wired) {
    _wired = true;
    _button->OnClick.Add([this] { OnPress(); });
  }
}

void TabInventory::OnPress() {
  // Pressing the current tab does nothing, which avoids a needless rebuild.
  if (_inventoryManager && _id != _inventoryManager->CurrentTabInventory()) _inventoryManager->CurrentTabInventory(_id);
}

}  // namespace Stonemere
