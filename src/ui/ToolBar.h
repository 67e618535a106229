#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "building/ToolBarLink.h"
#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class InventoryManager;
class ItemUI;
class Label;
class PlaceHolder;
class SaveWorker;

// The bar of quick slots, shown as a companion of the play HUD and of the inventory. With a
// settings file, what the slots hold is kept there whenever it changes and put back at the
// next start (a slot whose block has run out stays empty).
class ToolBar : public UIStack, public ToolBarLink {
 public:
  static constexpr int ClickSound = 0;

  // Scene-authored: the slots (slot number = position) and the inventory button.
  std::vector<Stonemere::PlaceHolder*> PlaceHolder;
  InventoryManager* _inventoryManager = nullptr;
  Button* _inventoryButton = nullptr;
  // Names the block in hand for a moment whenever it changes (desktop players see no hand).
  Label* _slotName = nullptr;
  float SlotNameSeconds = 1.5f;
  // Where the slots are kept (ToolBarSettings); empty keeps them in memory only.
  std::filesystem::path _settingsFile;
  // Writes the settings file off the main thread when set (the world scene's); without one the
  // file is written at once.
  SaveWorker* _saveWorker = nullptr;

  // What a slot press asks of the rest of the game (the scene connects them): the player's
  // action back to placing blocks and the touch controller's building progress off.
  std::function<void()> SlotSelected;
  Event<int> PlayAudio;  // interface sound by id

  int CurrentPlaceholder() const { return _currentPlaceholder; }
  void SetCurrentPlaceholder(int id);
  // The current slot's entry: the block in hand (null without slots).
  ItemUI* CurrentHand() const;
  // Cycles the current slot by `steps` (mouse wheel), wrapping round.
  void CycleCurrentPlaceholder(int steps);
  void OnToggleInventory();
  void ToggleInventory();
  // Rereads the stock shown by every slot.
  void UpdateAmounts() override;

  // What the player's building actions use: the current slot's block, its mark on or off.
  const Stonemere::Item* BlockInHand() const override;
  void MarkCurrentSlot() override;
  void UnmarkSlots() override;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // The item id of every slot, ToolBarSettings::Empty where it holds nothing.
  std::vector<int> SlotItems() const;
  void RestoreSlots();
  void KeepSlotsIfChanged();

  std::vector<int> _keptSlots;
  int _currentPlaceholder = 0;
  std::uint64_t _statusListener = 0;
  int _namedSlot = -1;
  int _namedItem = -1;
  float _slotNameLeft = 0.0f;
};

}  // namespace Stonemere
