#pragma once
#include <vector>

namespace Stonemere {

class BalanceCounter;
class Button;
class DataManager;
class GameObject;
class InventoryManager;
class Label;
class Slider;
class ToolBar;
class UIManager;
class UIStack;
struct ItemFactory;
struct Vector2;
class Transform;

// A bar whose fill grows from the left, shared by the screens built beside the HUD (their
// readable buttons are in WorldInterface.h).
Slider& CreateBar(Transform& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size);

// What the player sees while playing, built into the world interface's screen stack: the play
// HUD on screen 0 (counters with their shop buttons, level, experience, name), the
// inventory (screen 1) and the tool bar (screen 2), shown with the HUD and with the inventory.
struct PlayHud {
  static constexpr int SlotCount = 5;

  UIManager* Manager = nullptr;
  UIStack* Home = nullptr;
  ToolBar* Bar = nullptr;
  InventoryManager* Inventory = nullptr;
  Label* GoldText = nullptr;
  Label* GemText = nullptr;
  Button* GoldShopButton = nullptr;
  Button* GemShopButton = nullptr;
  // Count the labels above to the balances (the icons flying in land on their parents).
  BalanceCounter* GoldCounter = nullptr;
  BalanceCounter* GemCounter = nullptr;
  Label* LevelText = nullptr;
  Label* ExpText = nullptr;
  Slider* ExpSlider = nullptr;
  Label* NameText = nullptr;
  Label* SaveWarning = nullptr;
  GameObject* SaveWarningPlate = nullptr;

  // Builds it into the interface of `manager` and registers the inventory and the tool bar.
  static PlayHud Build(UIManager& manager, const ItemFactory& items);
  // Gives the data manager its counters, labels and screens.
  void ConnectTo(DataManager& data) const;
};

}  // namespace Stonemere
