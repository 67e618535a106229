#pragma once
#include "data/BuildingData.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

// What the placement preview needs of the building shop, in its own terms: the building the
// player picked there. The shop of the interface provides it; building never sees its cards.
class BuildingShopLink {
 public:
  virtual ~BuildingShopLink() = default;

  // The model of the building picked last; null before anything was picked.
  virtual const ModelTemplate* GetModelDefinition() const = 0;
  // The catalog id of the building picked last; -1 before anything was picked.
  virtual int GetCurrentBuilding() const = 0;
  // The catalog entry of building `id`; null when the catalog has no such entry.
  virtual const BuildingData* GetBuildingData(int id) const = 0;
};

}  // namespace Stonemere
