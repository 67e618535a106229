/*
 * Handles one tool-bar slot and decides which of its two buttons takes taps. In play the select
 * button passes the slot's number to the tool bar; with the inventory open the entry's own button
 * works instead. InInventory and NotInInventory must switch both buttons together, or taps would
 * reach the wrong one.
 */
#include "ui/PlaceHolder.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/ItemUI.h"
#include "ui/ToolBar.h"

namespace Stonemere {

void PlaceHolder::Init(ToolBar* toolBar, InventoryManager* inventoryManager, int id) {
  _toolBar = toolBar;
  _inventoryManager = inventoryManager;
  ID = id;
  if (ItemUIHand && !ItemUIHand->HasItem()) DeactivePlaceholder();
}

void PlaceHolder::Awake() {
  if (_buttonSelect) _buttonSelect->OnClick.Add([this] { TogglePlaceholder(); });
}

void PlaceHolder::TogglePlaceholder() {
  if (_isInInventory || !_toolBar) return;
  _toolBar->SetCurrentPlaceholder(ID);
  if (_toolBar->SlotSelected) _toolBar->SlotSelected();
  // An empty slot can be chosen, but it keeps no mark.
  if (ItemUIHand && !ItemUIHand->HasItem()) DeactivePlaceholder();
}

void PlaceHolder::ActivePlaceholder() {
  // Without a block in hand there is neither mark nor click sound.
  if (!ItemUIHand || !ItemUIHand->HasItem()) return;
  if (_highlightPlaceholder) _highlightPlaceholder->SetActive(true);
  if (_toolBar) _toolBar->PlayAudio.Invoke(ToolBar::ClickSound);
}

void PlaceHolder::DeactivePlaceholder() {
  if (_highlightPlaceholder) _highlightPlaceholder->SetActive(false);
}

void PlaceHolder::InInventory() {
  _isInInventory = true;
  if (_buttonSelect) _buttonSelect->SetInteractable(false);
  if (ItemUIHand) ItemUIHand->EnableButton();
}

void PlaceHolder::NotInInventory() {
  _isInInventory = false;
  if (_buttonSelect) _buttonSelect->SetInteractable(true);
  if (ItemUIHand) ItemUIHand->DisableButton();
}

void PlaceHolder::SetIcon(const std::string& icon) {
  if (_itemIcon) _itemIcon->SetSprite(icon);
}

bool PlaceHolder::IsMarked() const { return _highlightPlaceholder && _highlightPlaceholder->ActiveSelf(); }

}  // namespace Stonemere
