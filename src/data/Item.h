#pragma once
#include <cstdint>
#include <string>

#include "data/TypeItem.h"

namespace Stonemere {

// One entry of the item catalog: a block kind the player can hold and place.
struct Item {
  Stonemere::TypeItem TypeItem = Stonemere::TypeItem::None;
  std::string Name;  // display name
  std::int32_t ID = 0;  // its position in the catalog
  std::int32_t Tag = 0;  // inventory group: the inventory lists tag 0
  std::string Icon;  // picture name for the inventory, toolbar and run-out dialog
  // Name of the block type placed when the item is used; also the item's stock name.
  std::string voxelDefinition;
};

}  // namespace Stonemere
