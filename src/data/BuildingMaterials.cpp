#include "data/BuildingMaterials.h"

#include <algorithm>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

namespace {
const std::string& RealName(const TemplateCell& cell, const BlockTypeList& types) {
  if (!types.IsValid(cell.Type)) return cell.TypeName;
  const BlockType& type = types[cell.Type];
  return type.ForAutoBuilding && types.IsValid(type.ReplacementType) ? types[type.ReplacementType].Name : type.Name;
}

int StockOf(const std::string& block, const std::vector<UserData::ItemData>& stock) {
  const auto record = std::find_if(stock.begin(), stock.end(), [&](const UserData::ItemData& r) { return r.Name == block; });
  return record == stock.end() ? 0 : record->Amount;
}
}  // namespace

std::vector<BuildingMaterials::Need> BuildingMaterials::Of(const ModelTemplate& model, const std::vector<std::int32_t>* cells,
                                                           const BlockTypeList& types,
                                                           const std::vector<UserData::ItemData>& stock) {
  std::vector<Need> needs;
  const auto count = [&](const TemplateCell& cell) {
    const std::string& block = RealName(cell, types);
    auto need = std::find_if(needs.begin(), needs.end(), [&](const Need& n) { return n.Block == block; });
    if (need == needs.end()) need = needs.insert(needs.end(), Need{block, 0, StockOf(block, stock)});
    need->Needed += 1;
  };
  if (!cells) {
    for (const TemplateCell& cell : model.Cells) count(cell);
  } else {
    for (const std::int32_t index : *cells)
      if (index >= 0 && index < int(model.Cells.size())) count(model.Cells[std::size_t(index)]);
  }
  return needs;
}

std::vector<BuildingMaterials::Need> BuildingMaterials::Left(const ModelTemplate& model,
                                                             const UserData::AutoBuildingSaving& building,
                                                             const BlockTypeList& types,
                                                             const std::vector<UserData::ItemData>& stock) {
  if (building.HasCompleteAutoBuilding) return {};
  std::vector<std::int32_t> cells = building.BitWaiting;
  cells.insert(cells.end(), building.BitIndexRemaining.begin(), building.BitIndexRemaining.end());
  std::sort(cells.begin(), cells.end());
  return Of(model, &cells, types, stock);
}

}  // namespace Stonemere
