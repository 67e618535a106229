/*
 * Treats the id as a position in the catalog's list; an id outside it gives null, and therefore a
 * null model as well.
 */
#include "app/CatalogBuildingPick.h"

#include "data/BuildingFactory.h"

namespace Stonemere {

const ModelTemplate* CatalogBuildingPick::GetModelDefinition() const {
  const BuildingData* entry = GetBuildingData(_id);
  return entry ? entry->ModelDefinition.get() : nullptr;
}

const BuildingData* CatalogBuildingPick::GetBuildingData(int id) const {
  if (id < 0 || id >= int(_catalog->BuildingDatas.size())) return nullptr;
  return &_catalog->BuildingDatas[std::size_t(id)];
}

}  // namespace Stonemere
