#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class BuildingShop;
class Button;
class GameObject;
class Image;
class Label;

// One card of the building shop: the building's icon, name, rewards and level, a lock while the
// player's level is too low, and the count of copies raised over copies owned.
class ShopBuildingItem : public Component {
 public:
  std::int32_t ID = 0;
  std::string Name;

  // Scene-authored parts (any may be missing).
  GameObject* _highlight = nullptr;
  GameObject* _highlightBackground = nullptr;  // shown only on unlocked cards
  Button* _select = nullptr;
  Label* _name = nullptr;
  GameObject* _lockItem = nullptr;
  Image* _icon = nullptr;
  Label* _amountFree = nullptr;
  Label* _coinReward = nullptr;
  Label* _expReward = nullptr;
  Image* _iconGold = nullptr;
  Image* _iconGem = nullptr;
  Label* _level = nullptr;
  GameObject* _tagNew = nullptr;

  void Init(BuildingShop* shop, int id, int position, const std::string& icon, const std::string& name);
  void Selected();
  void DeSelected();
  void LockItem();
  void UnLockItem();
  void UpdateAmountFree();

  int IdInBuildingShop() const { return _idInBuildingShop; }
  bool IsLocked() const { return _locked; }

 private:
  bool LevelReached() const;
  void ShowRewards();

  int _idInBuildingShop = 0;
  BuildingShop* _buildingShop = nullptr;
  bool _locked = true;
};

}  // namespace Stonemere
