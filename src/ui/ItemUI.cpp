/*
 * Runs one block entry in either of two forms, an inventory row or a tool-bar slot, as set by the
 * Init that ran last. A tap goes to the inventory manager: a row offers itself as the block to
 * pick, a slot offers its place holder to receive one. Counts come mostly from the player's stock
 * record and pass through AmountItem, which writes the label and empties a slot that reaches 0.
 * The child parts are looked up on first use, and SetItem and AddItem read them directly, so Init
 * or Awake has to come first.
 */
#include "ui/ItemUI.h"

#include "data/DataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"
#include "ui/InventoryManager.h"
#include "ui/ToolBar.h"

namespace Stonemere {

// The managers and the click id stay unset as well, so a copy reacts to taps only after its own
// Init.
ItemUI::ItemUI(const ItemUI& other)
    : Component(other),
      Item(other.Item),
      IsInToolbar(other.IsInToolbar),
      _idItemUIInInventory(other._idItemUIInInventory),
      _amountItem(other._amountItem),
      _hasItem(other._hasItem) {}

void ItemUI::Awake() { Parts(); }

ItemUI& ItemUI::Parts() {
  // The flag is set before the search, so a missing child stays null and is not looked for again,
  // even if it is added later.
  if (_partsFound) return *this;
  _partsFound = true;
  const Transform& self = GetTransform();
  if (Transform* icon = self.Find("Icon")) _icon = icon->GetGameObject().GetComponent<Image>();
  if (Transform* text = self.Find("Amount")) _text = text->GetGameObject().GetComponent<Label>();
  if (Transform* highlight = self.Find("Highlight")) _highlight = &highlight->GetGameObject();
  _button = GetGameObject().GetComponent<Button>();
  return *this;
}

void ItemUI::SetClick(Event<>::Handler handler) {
  Button* button = Parts()._button;
  if (!button) return;
  // Only the handler this entry added is removed. Without this, a second Init would make one tap
  // act twice.
  if (_clickId) button->OnClick.Remove(_clickId);
  _clickId = button->OnClick.Add(std::move(handler));
}

int ItemUI::StockOf(int idItem) {
  const UserData::ItemData* record = InventoryManager::FindStock(idItem);
  return record ? record->Amount : 0;
}

void ItemUI::CopyCatalogEntry(int idItem) {
  const ItemFactory* catalog = _inventoryManager ? _inventoryManager->ItemFactory() : nullptr;
  // The block id doubles as the index into the catalog. With 50 entries, id 49 copies the last
  // one, while 50 or -1 gives a blank item that carries just the id.
  if (catalog && idItem >= 0 && idItem < int(catalog->ItemDatas.size())) {
    Item = catalog->ItemDatas[std::size_t(idItem)];
  } else {
    Item = {};
    Item.ID = idItem;
  }
}

void ItemUI::Init(Stonemere::InventoryManager* inventoryManager, int idInInventory, int idItem) {
  _inventoryManager = inventoryManager;
  // Cleared before the count is set, because AmountItem would treat a stock of 0 in a slot as a
  // reason to empty the entry.
  IsInToolbar = false;
  AmountItem(StockOf(idItem));
  SetClick([this] {
    if (_inventoryManager) _inventoryManager->ToggleItem(this);
  });
  _idItemUIInInventory = idInInventory;
  SetHighlightItem(false);
  Item.ID = idItem;
}

void ItemUI::Init(ToolBar* toolBar, Stonemere::InventoryManager* inventoryManager, int id) {
  _toolBar = toolBar;
  _inventoryManager = inventoryManager;
  IsInToolbar = true;
  if (Image* icon = Parts()._icon) {
    icon->SpriteRef = nullptr;
    icon->SetEnabled(false);
  }
  if (_text) _text->GetGameObject().SetActive(false);
  SetClick([this, id] {
    // The place holder is looked up at the tap, not when the handler is made, so the range is
    // checked against the slots the bar has then.
    if (_inventoryManager && _toolBar && id >= 0 && id < int(_toolBar->PlaceHolder.size()))
      _inventoryManager->ToggleItemToHand(_toolBar->PlaceHolder[std::size_t(id)]);
  });
  _idItemUIInInventory = id;
  SetHighlightItem(false);
  // In slot form a count of 0 runs ClearItem, which leaves the entry holding nothing.
  AmountItem(0);
  Item.ID = -1;
}

void ItemUI::SetItem(int /*idItemUIInInventory*/, int idItem, int /*amountItem*/, const std::string& icon) {
  if (_text) _text->GetGameObject().SetActive(true);
  if (_icon && !icon.empty()) _icon->SetSprite(icon);
  _hasItem = true;
  // The block is copied before the count is set: with no stock, AmountItem empties the slot again
  // and the id must end as -1.
  CopyCatalogEntry(idItem);
  const int stock = StockOf(idItem);
  if (_icon) {
    if (stock > 0) _icon->SetEnabled(true);
    // ClearItem left the icon fully transparent, so its colour has to be restored for the new
    // block to show.
    _icon->Tint = Color::White();
  }
  AmountItem(stock);
}

bool ItemUI::AddItem(int /*idItemUIInInventory*/, int idItem, int amountItem, const std::string& icon) {
  if (idItem == Item.ID) {
    // If the stock has run out, a slot empties itself here and the call still returns true.
    AmountItem(StockOf(idItem));
    return true;
  }
  if (_hasItem) return false;
  if (_icon && !icon.empty()) _icon->SetSprite(icon);
  _hasItem = true;
  if (_icon) _icon->SetEnabled(true);
  AmountItem(amountItem);
  CopyCatalogEntry(idItem);
  return true;
}

bool ItemUI::TakeItem(int amount) {
  if (!_hasItem) return false;
  // Changes the entry's count alone, not the player's record. Taking 1 from a slot that shows 1
  // gives 0 and empties it.
  AmountItem(_amountItem - amount);
  return true;
}

void ItemUI::UpdateAmount() { AmountItem(StockOf(Item.ID)); }

void ItemUI::AmountItem(int value) {
  Parts();
  if (value != 0) {
    if (_text) {
      _text->GetGameObject().SetActive(true);
      _text->Text = std::to_string(value);
    }
  } else if (IsInToolbar) {
    if (_text) _text->GetGameObject().SetActive(false);
    ClearItem();
  } else if (_text) {
    _text->GetGameObject().SetActive(true);
    _text->Text = std::to_string(0);
  }
  // Stored last, since ClearItem resets the block but leaves the count to this line.
  _amountItem = value;
  if (value == 0) SetHighlightItem(false);
}

void ItemUI::SetHighlightItem(bool value) {
  if (GameObject* highlight = Parts()._highlight) highlight->SetActive(value);
}

void ItemUI::ClearItem() {
  if (Image* icon = Parts()._icon) {
    if (TweenManager* tweens = TweensOf(*this)) {
      // A fade or flight still running would go on changing the icon after it has been emptied.
      tweens->StopTweens(icon);
      tweens->StopTweens(&icon->Rect());
    }
    icon->Tint = Color::White().WithAlpha(0.0f);
    icon->SpriteRef = nullptr;
  }
  _hasItem = false;
  SetHighlightItem(false);
  Item.TypeItem = TypeItem::None;
  Item.ID = -1;
}

// An entry's button that is off lets taps through to the slot's select button beneath it.
void ItemUI::EnableButton() {
  if (Button* button = Parts()._button) {
    button->SetInteractable(true);
    button->SetEnabled(true);
  }
}

void ItemUI::DisableButton() {
  if (Button* button = Parts()._button) {
    button->SetInteractable(false);
    button->SetEnabled(false);
  }
}

}  // namespace Stonemere
