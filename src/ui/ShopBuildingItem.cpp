/*
 * Fills one shop card from the shop's building data and the player's record of that building, both
 * looked up by ID. Init must run first, since the other methods reach the shop through the pointer
 * it stores. Clicks go to the shop by position, not by ID.
 */
#include "ui/ShopBuildingItem.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/AppEventTracker.h"
#include "ui/BuildingShop.h"

namespace Stonemere {

namespace {

void Show(GameObject* object, bool visible) {
  if (object) object->SetActive(visible);
}

void Show(Image* image, bool visible) {
  if (image) image->GetGameObject().SetActive(visible);
}

void SetText(Label* label, std::string text) {
  if (label) label->Text = std::move(text);
}

}  // namespace

// Meant to run once per card, as it adds a click handler. The ID and shop are stored before
// ShowRewards because its lookup needs both. The card starts locked until UnLockItem is called.
void ShopBuildingItem::Init(BuildingShop* shop, int id, int position, const std::string& icon, const std::string& name) {
  ID = id;
  _idInBuildingShop = position;
  _buildingShop = shop;
  Name = name;
  SetText(_name, name);
  if (_icon) _icon->SetSprite(icon);
  if (_select)
    _select->OnClick.Add([this] {
      if (!_buildingShop) return;
      _buildingShop->PlayClick();
      _buildingShop->ChangeItem(_idInBuildingShop);
    });
  ShowRewards();
  LockItem();
}

void ShopBuildingItem::ShowRewards() {
  const BuildingData* entry = _buildingShop ? _buildingShop->GetBuildingData(ID) : nullptr;
  if (!entry) return;
  // Gold wins when both rewards are set: 200 gold and 5 gems show "+200" with the gold icon, 0
  // gold and 5 gems show "+5" with the gem icon. With neither, the card reads "+0" in gold.
  const bool gem = entry->GoldReward == 0 && entry->GemReward != 0;
  SetText(_coinReward, "+" + std::to_string(gem ? entry->GemReward : entry->GoldReward));
  Show(_iconGold, !gem);
  Show(_iconGem, gem);
  SetText(_expReward, "+" + std::to_string(entry->ExpReward));
  SetText(_level, "Lv" + std::to_string(entry->LevelUnlock));
}

bool ShopBuildingItem::LevelReached() const {
  const BuildingData* entry = _buildingShop ? _buildingShop->GetBuildingData(ID) : nullptr;
  // The unlock level itself is enough: a level 3 building is reached at level 3. A missing shop or
  // entry counts as not reached.
  return entry && _buildingShop->PlayerLevel() >= entry->LevelUnlock;
}

void ShopBuildingItem::LockItem() {
  _locked = true;
  Show(_lockItem, true);
  Show(_tagNew, false);
  if (_amountFree) _amountFree->GetGameObject().SetActive(false);
}

void ShopBuildingItem::UnLockItem() {
  _locked = false;
  Show(_lockItem, false);
  if (_amountFree) _amountFree->GetGameObject().SetActive(true);
}

void ShopBuildingItem::UpdateAmountFree() {
  const UserData::Building* record = _buildingShop ? _buildingShop->FindRecord(ID) : nullptr;
  // Without a record the count and tag stay as they were.
  if (!record) return;
  SetText(_amountFree, std::to_string(record->AmountHadBuilding) + "/" + std::to_string(record->AmountBuildingOwn));
  // The new tag marks a building the player may raise but has none of, so "0/2" can carry it and
  // "1/2" cannot.
  Show(_tagNew, record->AmountHadBuilding == 0 && LevelReached());
}

void ShopBuildingItem::Selected() {
  Show(_highlight, true);
  using BuildingEvent = Analytics::Feature_BUILDING_SYSTEM;
  const int tab = _buildingShop ? _buildingShop->CurrentTabBuiding() : 0;
  Analytics::AppEventTracker::PushActionUserInShopBuilding(_name ? _name->Text : Name, BuildingEvent::TYPE_BUILDING(tab),
                                                           BuildingEvent::ACTION_TYPE::_action,
                                                           BuildingEvent::ACTION_NAME::_select_building);
  // Tests the player's level, not the card's lock flag.
  if (LevelReached()) Show(_highlightBackground, true);
}

void ShopBuildingItem::DeSelected() {
  Show(_highlight, false);
  if (LevelReached()) Show(_highlightBackground, false);
}

}  // namespace Stonemere
