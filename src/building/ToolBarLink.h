#pragma once
#include "data/Item.h"

namespace Stonemere {

// What the building actions need of the bar the player places blocks from, in their own
// terms: the block in hand, the mark on the current slot and the shown stock. The tool bar of
// the interface provides it; building never sees the interface's slots.
class ToolBarLink {
 public:
  virtual ~ToolBarLink() = default;

  // The catalog entry of the block in hand; null when the current slot holds nothing.
  virtual const Item* BlockInHand() const = 0;
  // Marks the current slot as the one placing from (a slot holding nothing stays unmarked).
  virtual void MarkCurrentSlot() = 0;
  // Takes the mark off every slot (mining and the other actions place nothing from the bar).
  virtual void UnmarkSlots() = 0;
  // Rereads the stock shown by every slot.
  virtual void UpdateAmounts() = 0;
};

}  // namespace Stonemere
