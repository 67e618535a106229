#pragma once
#include "ui/UIStack.h"

namespace Stonemere {

class BuildingShop;
class DataManager;
class DualTouchController;
class GameObject;

// The play HUD, the home screen of the world's screen stack: the touch controls listen only
// while it is on top, and a dot on the building shop's button tells of a building the player's
// level has unlocked and that was never built.
class UIStackForController : public UIStack {
 public:
  // Scene-authored.
  GameObject* _joystick = nullptr;  // the on-screen stick, switched with the HUD
  DualTouchController* _dualTouchController = nullptr;
  GameObject* _redPointBuildingShop = nullptr;
  BuildingShop* _buildingShop = nullptr;
  DataManager* _dataManager = nullptr;  // whose record the dot reads

  void OnChangeEnable() override;
  void OnChangeDisable() override;
  // Whether the record holds a building never built whose unlock level the player has reached.
  bool NewBuildingAvailable() const;
};

}  // namespace Stonemere
