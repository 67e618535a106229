/*
 * Lists the catalog's offered buildings as cards, shows the details of the picked one and starts
 * its construction. Two numberings run through the code: _currentBuilding is a position in
 * _shopBuildingItems, while a card's ID is an index into the catalog, and GetCurrentBuilding
 * converts the first into the second. A tab change rebuilds the cards and then goes through
 * ChangeItem, which refreshes the preview, materials and price together. BuildingModel checks
 * level, record and balance in that order before it calls OpenPreview.
 */
#include "ui/BuildingShop.h"

#include <algorithm>
#include <string>

#include "data/BuildingFactory.h"
#include "data/BuildingMaterials.h"
#include "data/DataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/AppEventTracker.h"
#include "ui/MaterialList.h"
#include "ui/ShopBuildingItem.h"
#include "ui/TabBuilding.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

using BuildingEvent = Analytics::Feature_BUILDING_SYSTEM;

// What a tab change reports as the kind of building: the categories are numbered differently there.
BuildingEvent::TYPE_BUILDING ReportedTypeOfTab(int tab) {
  // Tab 1 maps to _amusement and tab 4 to _others. Tab 0, which shows all offered buildings, has
  // no entry, so the caller checks the range first.
  static constexpr BuildingEvent::TYPE_BUILDING types[] = {
      BuildingEvent::TYPE_BUILDING::_amusement, BuildingEvent::TYPE_BUILDING::_city, BuildingEvent::TYPE_BUILDING::_fame,
      BuildingEvent::TYPE_BUILDING::_others};
  return types[tab - 1];
}

void Show(GameObject* object, bool visible) {
  if (object) object->SetActive(visible);
}

void Show(Image* image, bool visible) {
  if (image) image->GetGameObject().SetActive(visible);
}

}  // namespace

const BuildingData* BuildingShop::GetBuildingData(int id) const {
  // The id serves as the index, so the catalog has to keep each entry at the position equal to its
  // Id. An id of -1, the answer when no card is picked, gives null here.
  if (!_buildingFactory || id < 0 || id >= int(_buildingFactory->BuildingDatas.size())) return nullptr;
  return &_buildingFactory->BuildingDatas[std::size_t(id)];
}

int BuildingShop::GetCurrentBuilding() const {
  if (_currentBuilding < 0 || _currentBuilding >= int(_shopBuildingItems.size())) return -1;
  return _shopBuildingItems[std::size_t(_currentBuilding)]->ID;
}

const ModelTemplate* BuildingShop::GetModelDefinition() const {
  const BuildingData* entry = GetBuildingData(GetCurrentBuilding());
  return entry ? entry->ModelDefinition.get() : nullptr;
}

int BuildingShop::PlayerLevel() const { return _dataManager ? _dataManager->UserData.Level : 0; }

UserData::Building* BuildingShop::FindRecord(int id) const {
  if (!_dataManager) return nullptr;
  // Iterating by reference matters: the returned pointer leads to the stored record, so an
  // increment through it changes the player's data.
  for (UserData::Building& record : _dataManager->UserData.ListBuildingUnlocks)
    if (record.Id == id) return &record;
  return nullptr;
}

void BuildingShop::Awake() {
  _shopBuildingItems.clear();
  if (_goBack)
    _goBack->OnClick.Add([this] {
      PlayClick();
      if (_uiManager) _uiManager->GoBack();
    });
  BuildCards(0);
  for (TabBuilding* tab : _tabBuilding) tab->Init(this);
  _currentBuilding = 0;
  ChangeItem(0);
  if (_purchase) _purchase->OnClick.Add([this] { BuildingModel(); });
  if (_scrollRectItemCollection) _scrollRectItemCollection->SetVerticalNormalizedPosition(1.0f);
  _currentTabBuilding = 0;
  ShowTabHighlight(0, true);
}

void BuildingShop::BuildCards(int tab) {
  if (!_buildingFactory || !_uiItemBuilding || !_content) return;
  for (const BuildingData& entry : _buildingFactory->BuildingDatas) {
    // Tab 0 takes every offered building, another tab just those with its own number as TagIndex.
    if (!entry.Offered() || (tab != 0 && entry.TagIndex != tab)) continue;
    ShopBuildingItem& card = _uiItemBuilding(_content->GetTransform());
    card.GetTransform().SetLocalScale(Vector3::One());
    _shopBuildingItems.push_back(&card);
    // The position is the card's place in this list, not in the catalog: if entries 0, 2 and 5 are
    // offered, their cards get positions 0, 1 and 2.
    card.Init(this, entry.Id, int(_shopBuildingItems.size()) - 1, entry.Icon, entry.Name);
  }
  UnlockReached();
}

void BuildingShop::UnlockReached() {
  for (ShopBuildingItem* card : _shopBuildingItems) {
    const BuildingData* entry = GetBuildingData(card->ID);
    // Reaching exactly LevelUnlock is enough. Cards are only unlocked here, none is locked again.
    if (entry && PlayerLevel() >= entry->LevelUnlock) card->UnLockItem();
    card->UpdateAmountFree();
  }
}

void BuildingShop::ClearCards() {
  // The pointers are dropped before their objects are destroyed, so no later loop over the list
  // can reach a dead card.
  _shopBuildingItems.clear();
  if (_content) GameObject::DestroyChildren(_content->GetTransform());
}

void BuildingShop::ShowTabHighlight(int tab, bool visible) {
  if (tab >= 0 && tab < int(_tabBuilding.size()) && _tabBuilding[std::size_t(tab)])
    Show(_tabBuilding[std::size_t(tab)]->Highlight, visible);
}

void BuildingShop::CurrentTabBuiding(int tab) {
  if (tab == _currentTabBuilding) return;
  ResetItemTabBuilding(tab);
  _currentTabBuilding = tab;
}

void BuildingShop::ResetItemTabBuilding(int tab) {
  _shopBuildingItems.clear();
  if (tab >= 1 && tab <= BuildingFactory::TabCount)
    Analytics::AppEventTracker::PushActionUserInShopBuilding("", ReportedTypeOfTab(tab), BuildingEvent::ACTION_TYPE::_action,
                                                             BuildingEvent::ACTION_NAME::_select_type_building);
  ClearCards();
  BuildCards(tab);
  // _currentTabBuilding still holds the old tab here. Switching off before switching on also
  // leaves the highlight lit when the same tab is rebuilt.
  ShowTabHighlight(_currentTabBuilding, false);
  ShowTabHighlight(tab, true);
  // The cards report the tab they were selected on.
  _currentTabBuilding = tab;
  // The old position belonged to cards that are gone; starting from 0, ChangeItem deselects a card
  // of the new list.
  _currentBuilding = 0;
  ChangeItem(0);
  StartScrollToTop();
}

void BuildingShop::ChangeItem(int position) {
  if (_shopBuildingItems.empty() || position < 0 || position >= int(_shopBuildingItems.size())) return;
  // Deselecting comes first, so picking the card that is already picked leaves it selected.
  if (_currentBuilding >= 0 && _currentBuilding < int(_shopBuildingItems.size()))
    _shopBuildingItems[std::size_t(_currentBuilding)]->DeSelected();
  _currentBuilding = position;
  ShopBuildingItem& card = *_shopBuildingItems[std::size_t(position)];
  if (const BuildingData* entry = GetBuildingData(card.ID)) {
    if (_previewBuildingIcon) _previewBuildingIcon->SetSprite(entry->Icon);
    if (_amountBlock)
      _amountBlock->Text = std::to_string(entry->ModelDefinition ? entry->ModelDefinition->Cells.size() : 0);
    ShowMaterials(*entry);
    ShowPurchase(*entry, FindRecord(card.ID));
  }
  card.Selected();
}

void BuildingShop::ShowMaterials(const BuildingData& entry) {
  if (!_materials) return;
  const VoxelWorld* world = _dataManager ? _dataManager->Environment : nullptr;
  if (!entry.ModelDefinition || !world) {
    _materials->Clear();
    return;
  }
  _materials->Show(
      BuildingMaterials::Of(*entry.ModelDefinition, nullptr, world->BlockTypes(), _dataManager->UserData.ListItemDatas));
}

void BuildingShop::ShowPurchase(const BuildingData& entry, const UserData::Building* record) {
  // A lock outranks a free copy: at level 3 with LevelUnlock 5 the label reads "Unlock at Lv5",
  // both coin icons are hidden and the lock is shown, whatever the record holds.
  const bool locked = PlayerLevel() < entry.LevelUnlock;
  // A building without a record has no free copy to offer: it shows its price.
  const bool free = record && record->AmountFreeRemaining > 0;
  if (_textPurchase) {
    if (locked) _textPurchase->Text = "Unlock at Lv" + std::to_string(entry.LevelUnlock);
    else if (free) _textPurchase->Text = "Build Now";
    else _textPurchase->Text = "Build Now\n" + std::to_string(entry.Price);
  }
  const bool paid = !locked && !free;
  Show(_iconPurchaseGem, paid && entry.TypePrice != TypeCoin::Gold);
  Show(_iconPurchaseGold, paid && entry.TypePrice == TypeCoin::Gold);
  Show(_lockBuyBuilding, locked);
}

void BuildingShop::BuildingModel() {
  PlayClick();
  // An empty tab has nothing to build.
  if (_currentBuilding < 0 || _currentBuilding >= int(_shopBuildingItems.size())) return;
  ShopBuildingItem& card = *_shopBuildingItems[std::size_t(_currentBuilding)];
  const BuildingData* entry = GetBuildingData(card.ID);
  if (!entry || PlayerLevel() < entry->LevelUnlock) return;
  UserData::Building* record = FindRecord(card.ID);
  if (!record) return;
  // A free copy skips both the balance check and the count of owned buildings.
  if (record->AmountFreeRemaining <= 0) {
    if (ShortOfCurrency(*entry)) return;
    // The price itself is taken when the building is started, by the placement.
    ++record->AmountBuildingOwn;
  }
  Analytics::AppEventTracker::PushActionUserInShopBuilding(card.Name, BuildingEvent::TYPE_BUILDING(_currentTabBuilding),
                                                           BuildingEvent::ACTION_TYPE::_start,
                                                           BuildingEvent::ACTION_NAME::_apply_build);
  if (!OpenPreview) {
    // No hint either: nothing would take it down again.
    Log::Info("Building shop: no placement preview to hand " + card.Name + " to");
    return;
  }
  OpenPreview();
  Show(_handTouchAnimation, true);
}

bool BuildingShop::ShortOfCurrency(const BuildingData& entry) {
  const float balance = _dataManager ? _dataManager->GetCoin(entry.TypePrice) : 0.0f;
  // A balance equal to the price is enough: 500 - 500 gives 0 and the build goes on. Without a
  // data manager the balance counts as 0, so any price above 0 is refused.
  if (balance - float(entry.Price) >= 0.0f) return false;
  if (_dataManager) _dataManager->ShowNotEnoughCoin(entry.TypePrice, FROM::_building_shop);
  return true;
}

void BuildingShop::OnChangeEnable() {
  // The cards are refreshed once the ad reports that it is done, while the banner is requested
  // without waiting for that.
  if (ShowAdUnit)
    ShowAdUnit(AdPlacement, [this] { FinishOpening(); });
  else
    FinishOpening();
  if (ShowBanner) ShowBanner();
}

void BuildingShop::OnChangeDisable() {
  if (HideBanner) HideBanner();
}

// Reopening shows the tab left open, on its first card, with what the player reached meanwhile.
void BuildingShop::FinishOpening() {
  if (!_shopBuildingItems.empty()) {
    if (_currentBuilding >= 0 && _currentBuilding < int(_shopBuildingItems.size()))
      _shopBuildingItems[std::size_t(_currentBuilding)]->DeSelected();
    _currentBuilding = 0;
  }
  UnlockReached();
  ChangeItem(0);
  StartScrollToTop();
}

void BuildingShop::StartScrollToTop() {
  if (!_scrollRectItemCollection) return;
  // Two running scrolls would both write the position, so the earlier one is stopped first.
  if (_scrolling.Valid()) StopSequence(_scrolling);
  _scrolling = StartSequence(ScrollToTop());
}

Sequence BuildingShop::ScrollToTop() {
  const float start = _scrollRectItemCollection->VerticalNormalizedPosition();
  for (float t = 0.0f; t < 1.0f;) {
    t += 0.05f;
    // A position of 1 is the top, approached linearly from where the list stood: from 0.2, t = 0.5
    // gives 0.2 + 0.5 * 0.8 = 0.6. The min keeps a rounding overshoot of t from going past the
    // top; the loop ends after about twenty steps.
    _scrollRectItemCollection->SetVerticalNormalizedPosition(start + std::min(t, 1.0f) * (1.0f - start));
    co_await WaitForSeconds{0.005f};
  }
}

}  // namespace Stonemere
