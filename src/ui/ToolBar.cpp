/*
 * Keeps the quick slots, the current slot and the name label in step with the inventory. Awake
 * sets up the slots, puts the saved items back and then listens for the inventory's status event,
 * whose handler switches the slots between their two modes. LateUpdate then polls: it compares the
 * slots with the last kept list to decide on a write, and the current slot and item with the last
 * named pair to decide on the label.
 */
#include "ui/ToolBar.h"

#include "data/ItemFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "ui/PlaceHolder.h"
#include "ui/ToolBarSettings.h"
#include "ui/UIManager.h"

namespace Stonemere {

void ToolBar::Awake() {
  for (std::size_t i = 0; i < PlaceHolder.size(); ++i) {
    Stonemere::PlaceHolder* slot = PlaceHolder[i];
    slot->Init(this, _inventoryManager, int(i));
    if (slot->ItemUIHand) slot->ItemUIHand->Init(this, _inventoryManager, int(i));
  }
  _currentPlaceholder = 0;
  RestoreSlots();
  if (_inventoryManager) _statusListener = _inventoryManager->EventOnChangeStatus.Add([this] { OnToggleInventory(); });
  if (_inventoryButton) _inventoryButton->OnClick.Add([this] { ToggleInventory(); });
  // Run once directly, so the button and slots match the inventory's present state without waiting
  // for an event.
  OnToggleInventory();
}

std::vector<int> ToolBar::SlotItems() const {
  std::vector<int> items;
  for (const Stonemere::PlaceHolder* slot : PlaceHolder) {
    const ItemUI* hand = slot->ItemUIHand;
    // Every slot gives an entry, so an index stays a slot number: item 4, an empty slot and a slot
    // without ItemUI give {4, -1, -1}.
    items.push_back(hand && hand->HasItem() ? hand->Item.ID : ToolBarSettings::Empty);
  }
  return items;
}

void ToolBar::RestoreSlots() {
  if (_settingsFile.empty()) return;
  const std::vector<int> kept = ToolBarSettings::Load(_settingsFile).Slots;
  const ItemFactory* items = _inventoryManager ? _inventoryManager->ItemFactory() : nullptr;
  // The shorter list sets the end: with five slots and three kept ids, slots 3 and 4 are left as
  // they are.
  for (std::size_t i = 0; i < PlaceHolder.size() && i < kept.size(); ++i) {
    ItemUI* hand = PlaceHolder[i]->ItemUIHand;
    const int id = kept[i];
    // An id the catalog no longer has leaves its slot empty.
    if (!hand || !items || id < 0 || id >= int(items->ItemDatas.size())) continue;
    hand->SetItem(int(i), id, 0, items->ItemDatas[std::size_t(id)].Icon);
  }
  // What the file says, so that a slot found empty now (its block ran out) is written too.
  _keptSlots = kept;
}

// Slots change by the inventory, and empty themselves when their block runs out; comparing once
// a frame catches every way without each one having to say so.
void ToolBar::KeepSlotsIfChanged() {
  if (_settingsFile.empty()) return;
  std::vector<int> items = SlotItems();
  // Only ids are compared, so a change in amount alone writes nothing.
  if (items == _keptSlots) return;
  const ToolBarSettings settings{items};
  if (_saveWorker)
    settings.SaveOn(*_saveWorker, _settingsFile);
  else
    settings.Save(_settingsFile);
  // Set without looking at the write's result, so a failing write is tried again at the next
  // change and not every frame.
  _keptSlots = std::move(items);
}

void ToolBar::LateUpdate() {
  // Comes before the label check, so a bar without a label still keeps its slots.
  KeepSlotsIfChanged();
  if (!_slotName) return;
  const ItemUI* hand = CurrentHand();
  const int item = hand && hand->HasItem() ? hand->Item.ID : -1;
  // The pair is updated for an empty slot too, so putting the same item back counts as a change
  // and names it again.
  if (_currentPlaceholder != _namedSlot || item != _namedItem) {
    _namedSlot = _currentPlaceholder;
    _namedItem = item;
    if (hand && item >= 0) {
      _slotName->Text = hand->Item.Name;
      _slotNameLeft = SlotNameSeconds;
    }
  }
  // Unscaled time lets the name run out while the game is paused by its time scale.
  if (_slotNameLeft > 0.0f) _slotNameLeft -= Time::UnscaledDeltaTime();
  const bool shown = _slotNameLeft > 0.0f;
  if (_slotName->GetGameObject().ActiveSelf() != shown) _slotName->GetGameObject().SetActive(shown);
}

void ToolBar::OnDestroy() {
  // The listener captures this bar, so it must be removed before the bar goes; the manager may
  // have been destroyed first.
  if (_inventoryManager && !_inventoryManager->IsDestroyed() && _statusListener)
    _inventoryManager->EventOnChangeStatus.Remove(_statusListener);
}

void ToolBar::SetCurrentPlaceholder(int id) {
  if (id == _currentPlaceholder) return;
  if (Stonemere::PlaceHolder* current = _currentPlaceholder < int(PlaceHolder.size()) ? PlaceHolder[std::size_t(_currentPlaceholder)] : nullptr)
    current->DeactivePlaceholder();
  _currentPlaceholder = id;
  if (id >= 0 && id < int(PlaceHolder.size())) PlaceHolder[std::size_t(id)]->ActivePlaceholder();
}

ItemUI* ToolBar::CurrentHand() const {
  if (_currentPlaceholder < 0 || _currentPlaceholder >= int(PlaceHolder.size())) return nullptr;
  return PlaceHolder[std::size_t(_currentPlaceholder)]->ItemUIHand;
}

const Stonemere::Item* ToolBar::BlockInHand() const {
  const ItemUI* hand = CurrentHand();
  // Points at the entry's own Item, not a copy, so it is valid only while that entry lives.
  return hand && hand->HasItem() ? &hand->Item : nullptr;
}

void ToolBar::MarkCurrentSlot() {
  if (_currentPlaceholder >= 0 && _currentPlaceholder < int(PlaceHolder.size()))
    PlaceHolder[std::size_t(_currentPlaceholder)]->ActivePlaceholder();
}

void ToolBar::UnmarkSlots() {
  for (Stonemere::PlaceHolder* slot : PlaceHolder) slot->DeactivePlaceholder();
}

void ToolBar::CycleCurrentPlaceholder(int steps) {
  const int count = int(PlaceHolder.size());
  if (count == 0 || steps == 0) return;
  // C++ keeps the dividend's sign in %, hence the added count: with five slots, current 0 and
  // steps -1, -1 + 5 gives 4.
  const int next = ((_currentPlaceholder + steps) % count + count) % count;
  // The choice is handed to the slot; _currentPlaceholder is not written here.
  PlaceHolder[std::size_t(next)]->TogglePlaceholder();
}

void ToolBar::OnToggleInventory() {
  // Reads the actual state and flips no flag, so repeated calls agree; no manager counts as
  // closed.
  const bool inventoryOpen = _inventoryManager && _inventoryManager->GetGameObject().ActiveSelf();
  if (inventoryOpen) {
    if (_inventoryButton) _inventoryButton->GetGameObject().SetActive(false);
    if (Stonemere::PlaceHolder* current = _currentPlaceholder < int(PlaceHolder.size()) ? PlaceHolder[std::size_t(_currentPlaceholder)] : nullptr)
      current->DeactivePlaceholder();
    for (Stonemere::PlaceHolder* slot : PlaceHolder) slot->InInventory();
  } else {
    if (_inventoryButton) _inventoryButton->GetGameObject().SetActive(true);
    for (Stonemere::PlaceHolder* slot : PlaceHolder) slot->NotInInventory();
  }
}

void ToolBar::ToggleInventory() {
  // Only opens: it pushes the inventory's screen and never pops it.
  if (_uiManager && _inventoryManager) _uiManager->PushUIToStack(_inventoryManager->ID());
}

void ToolBar::UpdateAmounts() {
  for (Stonemere::PlaceHolder* slot : PlaceHolder)
    if (slot->ItemUIHand) slot->ItemUIHand->UpdateAmount();
}

}  // namespace Stonemere
