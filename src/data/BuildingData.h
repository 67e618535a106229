#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/TypeCoin.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

// One building the shop offers.
struct BuildingData {
  std::string Name;
  std::int32_t Id = 0;  // its position in the catalog
  std::int32_t LevelUnlock = 0;  // player level from which it can be built
  std::shared_ptr<const ModelTemplate> ModelDefinition;  // built cell by cell, as ghost blocks first
  std::string Icon;  // picture name for the shop and the preview
  std::int32_t TagIndex = 0;  // shop tab, 1 to 4
  std::int32_t GemReward = 0;
  std::int32_t GoldReward = 0;
  std::int32_t ExpReward = 0;
  std::int32_t AmountFree = 0;  // copies every player owns from the start
  std::int32_t Price = 0;
  TypeCoin TypePrice = TypeCoin::Gold;

  // A player-made building whose file has gone keeps its place (and the records that name it)
  // without a model, and is not offered until the file returns.
  bool Offered() const { return ModelDefinition != nullptr; }
};

}  // namespace Stonemere
