#pragma once
#include "building/BuildingShopLink.h"

namespace Stonemere {

struct BuildingFactory;

// A building picked by its catalog id rather than in the shop: what --preview-building opens
// the placement preview on.
class CatalogBuildingPick : public BuildingShopLink {
 public:
  CatalogBuildingPick(const BuildingFactory& catalog, int id) : _catalog(&catalog), _id(id) {}

  const ModelTemplate* GetModelDefinition() const override;
  int GetCurrentBuilding() const override { return GetBuildingData(_id) ? _id : -1; }
  const BuildingData* GetBuildingData(int id) const override;

 private:
  const BuildingFactory* _catalog;
  int _id;
};

}  // namespace Stonemere
