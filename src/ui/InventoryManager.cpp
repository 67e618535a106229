/*
 * Lists the catalog's blocks as entries and moves a chosen one into a toolbar slot. ToggleItem
 * records which entry is held, and ToggleItemToHand then combines it with the slot's entry,
 * reading the amount from the saved stock. Changing tabs destroys and rebuilds the list, so
 * pointers to its entries last only until then. Opening refreshes the amounts and takes the
 * pointer from the world; leaving the stack gives it back.
 */
#include "ui/InventoryManager.h"

#include "data/DataManager.h"
#include "data/ItemFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"
#include "ui/ItemUI.h"
#include "ui/PlaceHolder.h"
#include "ui/TabInventory.h"
#include "ui/UIManager.h"

namespace Stonemere {

const UserData::ItemData* InventoryManager::FindStock(int idItem) {
  if (!DataManager::HasInstance()) return nullptr;
  for (const UserData::ItemData& record : DataManager::Instance()->UserData.ListItemDatas)
    if (record.Id == idItem) return &record;
  // No record is different from a record with amount 0: ToggleItemToHand ignores the first and
  // opens the run-out dialog for the second.
  return nullptr;
}

void InventoryManager::Awake() {
  _currentListItem.clear();
  _currentTabInventory = 0;
  ShowTabHighlight(0, true);
  for (TabInventory* tab : _tabs) tab->Init(this);
  BuildEntries();
  CurrentHoldingItemUI = nullptr;
  if (_tempItemUI) _tempItemUI->GetGameObject().SetActive(false);
  if (_closeInventory) _closeInventory->OnClick.Add([this] { CloseInventory(); });
  if (_otherCloseInventory) _otherCloseInventory->OnClick.Add([this] { CloseInventory(); });
}

void InventoryManager::BuildEntries() {
  if (!_itemFactory || !_itemUIPrefab || !_content) return;
  const std::vector<Item>& items = _itemFactory->ItemDatas;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Items with another tag get no entry, so a position in the entry list can differ from the
    // catalog index i passed to Init.
    if (items[i].Tag != 0) continue;
    ItemUI& entry = _itemUIPrefab(_content->GetTransform());
    entry.Init(this, int(i), items[i].ID);
    if (Image* icon = entry.Icon()) icon->SetSprite(items[i].Icon);
    // Entries are appended without clearing, so a rebuild has to call ClearEntries first or the
    // list would hold both sets.
    _currentListItem.push_back(&entry);
    entry.GetTransform().SetLocalScale(Vector3::One());
  }
}

void InventoryManager::ClearEntries() {
  _currentListItem.clear();
  // A held list entry is about to be destroyed, so it is let go. A held toolbar entry is not part
  // of this content and stays held.
  if (CurrentHoldingItemUI && !CurrentHoldingItemUI->IsInToolbar) CurrentHoldingItemUI = nullptr;
  if (_content) GameObject::DestroyChildren(_content->GetTransform());
}

void InventoryManager::ShowTabHighlight(int tab, bool visible) {
  if (tab >= 0 && tab < int(_highlightTab.size()) && _highlightTab[std::size_t(tab)])
    _highlightTab[std::size_t(tab)]->GetGameObject().SetActive(visible);
}

void InventoryManager::CurrentTabInventory(int tab) {
  ClearEntries();
  BuildEntries();
  // The old highlight goes off before the new one comes on, so choosing the current tab again
  // leaves it lit.
  ShowTabHighlight(_currentTabInventory, false);
  ShowTabHighlight(tab, true);
  _currentTabInventory = tab;
}

void InventoryManager::OnChangeEnable() {
  // No banner over the inventory: only the interstitial.
  if (ShowAdUnit)
    ShowAdUnit(AdPlacement, [this] { FinishOpening(); });
  else
    FinishOpening();
}

void InventoryManager::FinishOpening() {
  // Stock can change while the inventory is closed, so the amounts are read again at each opening,
  // after any advert.
  for (ItemUI* entry : _currentListItem) entry->UpdateAmount();
  EventOnChangeStatus.Invoke();
  if (SetPlayerInteracting) SetPlayerInteracting(true);
}

void InventoryManager::OnChangeDisable() {
  EventOnChangeStatus.Invoke();
  // A dialog opened over the inventory (the run-out dialog of an empty block) needs the pointer
  // as the inventory did: the world takes it back only once the inventory has left the stack.
  if (SetPlayerInteracting && !OnStack()) SetPlayerInteracting(false);
}

void InventoryManager::ToggleItem(ItemUI* item) {
  // Unlighting comes first, so passing the item already held leaves it lit and held. Passing null
  // just lets go.
  if (CurrentHoldingItemUI) CurrentHoldingItemUI->SetHighlightItem(false);
  CurrentHoldingItemUI = item;
  if (item) item->SetHighlightItem(true);
}

void InventoryManager::ToggleItemToHand(PlaceHolder* placeHolder) {
  if (!placeHolder || !placeHolder->ItemUIHand) return;
  ItemUI& target = *placeHolder->ItemUIHand;
  ItemUI* held = CurrentHoldingItemUI;
  // A transfer needs one side in the toolbar and the other in the inventory; two entries from the
  // same side do nothing.
  if (!held || held->IsInToolbar == target.IsInToolbar) return;
  const int idItem = held->Item.ID;
  const UserData::ItemData* stock = FindStock(idItem);
  if (!stock) return;
  if (stock->Amount < 1) {
    // The block id goes out before the dialog is pushed, so listeners know it when the dialog
    // opens. The held entry stays held, since nothing was moved.
    RunOutBlockSetBlock.Invoke(idItem);
    if (_uiManager && _runOutBlock) _uiManager->PushUIToStack(_runOutBlock->ID());
    return;
  }
  const std::string icon = _itemFactory && idItem >= 0 && idItem < int(_itemFactory->ItemDatas.size())
                               ? _itemFactory->ItemDatas[std::size_t(idItem)].Icon
                               : std::string();
  held->SetHighlightItem(false);
  // A slot already holding this block goes through AddItem; an empty slot or one with another
  // block is set anew.
  if (target.HasItem() && target.Item.ID == idItem)
    target.AddItem(held->IdInInventory(), idItem, stock->Amount, icon);
  else
    target.SetItem(held->IdInInventory(), idItem, stock->Amount, icon);
  FlyIcon(*held, target);
  CurrentHoldingItemUI = nullptr;
}

void InventoryManager::FlyIcon(ItemUI& from, ItemUI& to) {
  if (!_tempItemUI) return;
  Image& flying = *_tempItemUI;
  RectTransform& rect = flying.Rect();
  flying.GetGameObject().SetActive(true);
  TweenManager* tweens = TweensOf(*this);
  if (tweens) {
    // One image serves all flights, so a quick second transfer must stop the first flight before
    // reusing it.
    tweens->StopTweens(&rect);
    tweens->StopTweens(&flying);
  }
  flying.SpriteRef = from.Icon() ? from.Icon()->SpriteRef : nullptr;
  flying.Tint = Color::White();
  auto* fromRect = from.GetGameObject().GetComponent<RectTransform>();
  auto* toRect = to.GetGameObject().GetComponent<RectTransform>();
  // Without both rectangles there is no path to fly, so the image just activated is hidden again.
  // The transfer itself has already been made.
  if (!fromRect || !toRect) {
    flying.GetGameObject().SetActive(false);
    return;
  }
  rect.SetWorldPosition(fromRect->WorldPosition());
  GameObject* object = &flying.GetGameObject();
  if (tweens) tweens->Move(rect, toRect->WorldPosition(), FlyDuration).OnComplete([object] { object->SetActive(false); });
}

ItemUI* InventoryManager::GetFirstItem() const { return _currentListItem.empty() ? nullptr : _currentListItem.front(); }

void InventoryManager::CloseInventory() {
  // Only pops the screen; handing the pointer back is left to OnChangeDisable, which also covers
  // other ways of leaving.
  if (_uiManager) _uiManager->GoBack();
}

}  // namespace Stonemere
