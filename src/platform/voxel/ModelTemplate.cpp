#include "platform/voxel/ModelTemplate.h"

#include <algorithm>
#include <map>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/VoxFile.h"

namespace Stonemere {

bool ModelTemplate::FromVox(const VoxModel& model, const BlockTypeList& types, bool ghosts,
                            const std::string& fallbackBlock, ModelTemplate& out, std::string& error) {
  ModelTemplate result;
  result.Name = out.Name;
  // MagicaVoxel is Z up; the world is Y up.
  result.sizeX = model.SizeX;
  result.sizeY = model.SizeZ;
  result.sizeZ = model.SizeY;
  std::map<int, TemplateCell> byIndex;  // ordered by voxelIndex; a later voxel in the same cell wins
  for (const VoxModel::Voxel& v : model.Voxels) {
    const std::string& named = model.BlockNames[v.ColorIndex];
    const std::string& blockName = named.empty() ? fallbackBlock : named;
    int type = BlockType::None;
    if (ghosts) type = types.Find(blockName + " Trans");
    if (type == BlockType::None) type = types.Find(blockName);
    if (type < BlockTypeList::FirstContentIndex) {
      error = "palette entry " + std::to_string(v.ColorIndex) + " names an unknown block \"" + blockName + "\"";
      return false;
    }
    TemplateCell cell;
    cell.voxelIndex = result.VoxelIndex(v.X, v.Z, v.Y);
    cell.Type = type;
    cell.TypeName = types[type].Name;
    cell.finalColor = model.Palette[v.ColorIndex];
    byIndex[cell.voxelIndex] = std::move(cell);
  }
  result.Cells.reserve(byIndex.size());
  for (auto& [index, cell] : byIndex) result.Cells.push_back(std::move(cell));
  out = std::move(result);
  return true;
}

bool ModelTemplate::LoadVoxFile(const std::filesystem::path& file, const BlockTypeList& types, bool ghosts,
                                const std::string& fallbackBlock, ModelTemplate& out, std::string& error) {
  VoxModel model;
  if (!VoxFile::Load(file, model, error)) return false;
  ModelTemplate result;
  result.Name = file.stem().string();
  if (!FromVox(model, types, ghosts, fallbackBlock, result, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace Stonemere
