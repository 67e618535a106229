#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class BuildingShop;
class Button;
class GameObject;

// A tab button of the building shop: 0 lists every building, 1 to 4 one category each.
class TabBuilding : public Component {
 public:
  // Scene-authored.
  GameObject* Highlight = nullptr;  // shown while the tab is current
  int _id = 0;
  Button* _button = nullptr;

  void Init(BuildingShop* shop);
  void OnPress();

 private:
  BuildingShop* _buildingShop = nullptr;
  bool _wired = false;
};

}  // namespace Stonemere
