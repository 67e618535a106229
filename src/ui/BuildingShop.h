#pragma once
#include <functional>
#include <string>
#include <vector>

#include "building/BuildingShopLink.h"
#include "data/UserData.h"
#include "platform/engine/Event.h"
#include "platform/engine/Sequence.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class DataManager;
class GameObject;
class Image;
class Label;
class MaterialList;
class ScrollRect;
class ShopBuildingItem;
class TabBuilding;
class Transform;
struct BuildingFactory;

// The building shop: the catalog's buildings as cards by tab, the picked one's icon, block
// count and price (or free allowance), and the build button that checks the balance, counts the
// acquisition and hands over to the placement preview, which reads the pick back through the link.
class BuildingShop : public UIStack, public BuildingShopLink {
 public:
  static constexpr const char* AdPlacement = "Open Building Shop";

  // Scene-authored.
  Button* _goBack = nullptr;
  const BuildingFactory* _buildingFactory = nullptr;
  DataManager* _dataManager = nullptr;  // the player's level, balance and building records
  GameObject* _content = nullptr;
  // Makes one card under the given parent (the card template).
  std::function<ShopBuildingItem&(Transform& parent)> _uiItemBuilding;
  Button* _purchase = nullptr;
  Label* _textPurchase = nullptr;
  Image* _iconPurchaseGold = nullptr;
  Image* _iconPurchaseGem = nullptr;
  ScrollRect* _scrollRectItemCollection = nullptr;
  Label* _amountBlock = nullptr;
  MaterialList* _materials = nullptr;  // the picked building's blocks against the stock
  Image* _previewBuildingIcon = nullptr;
  std::vector<TabBuilding*> _tabBuilding;  // indexed by tab number
  GameObject* _lockBuyBuilding = nullptr;
  GameObject* _handTouchAnimation = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  // An interstitial at a placement; `done` runs when it is over or was not shown.
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void()> ShowBanner;
  std::function<void()> HideBanner;
  // Leaves the shop for the placement preview of the picked building (unset: the pick is logged).
  std::function<void()> OpenPreview;
  Event<int> PlayAudio;

  // BuildingShopLink.
  const ModelTemplate* GetModelDefinition() const override;
  int GetCurrentBuilding() const override;
  const BuildingData* GetBuildingData(int id) const override;

  int CurrentTabBuiding() const { return _currentTabBuilding; }
  void CurrentTabBuiding(int tab);
  void ChangeItem(int position);
  void BuildingModel();
  void ResetItemTabBuilding(int tab);

  const std::vector<ShopBuildingItem*>& Items() const { return _shopBuildingItems; }
  int CurrentItem() const { return _currentBuilding; }
  int PlayerLevel() const;
  // The player's record of building `id` (the first with that id), or null.
  UserData::Building* FindRecord(int id) const;
  void PlayClick() { PlayAudio.Invoke(0); }

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void BuildCards(int tab);
  void ClearCards();
  void UnlockReached();
  void ShowTabHighlight(int tab, bool visible);
  void ShowPurchase(const BuildingData& entry, const UserData::Building* record);
  void ShowMaterials(const BuildingData& entry);
  void FinishOpening();
  // True when the build was refused for want of currency (the shortage dialog is opened).
  bool ShortOfCurrency(const BuildingData& entry);
  void StartScrollToTop();
  Sequence ScrollToTop();

  int _currentBuilding = 0;
  int _currentTabBuilding = 0;
  std::vector<ShopBuildingItem*> _shopBuildingItems;
  SequenceHandle _scrolling;
};

}  // namespace Stonemere
