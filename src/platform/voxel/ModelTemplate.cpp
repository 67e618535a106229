/*
 * Converts between voxel templates and MagicaVoxel models, swapping the Y and Z axes on the way
 * and translating between block types and palette names. Each conversion builds a local result and
 * moves it to the caller only on success, so a failure leaves the output untouched apart from the
 * error text.
 */
#include "platform/voxel/ModelTemplate.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/VoxFile.h"

namespace Stonemere {

bool ModelTemplate::FromVox(const VoxModel& model, const BlockTypeList& types, bool ghosts,
                            const std::string& fallbackBlock, ModelTemplate& out, std::string& error) {
  ModelTemplate result;
  // The name comes in through out, since a VoxModel supplies only cells here; LoadVoxFile relies
  // on this.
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
    // A block without a ghost type falls back to its solid one, so ghosts may yield a mixed model.
    if (type == BlockType::None) type = types.Find(blockName);
    if (type < BlockTypeList::FirstContentIndex) {
      error = "palette entry " + std::to_string(v.ColorIndex) + " names an unknown block \"" + blockName + "\"";
      return false;
    }
    TemplateCell cell;
    // Height moves from the file's Z to Y: in a file model of 4 x 5 x 6, voxel (1, 2, 3) becomes x
    // 1, y 3, z 2, with index 1 + 4 * (2 + 5 * 3) = 69.
    cell.voxelIndex = result.VoxelIndex(v.X, v.Z, v.Y);
    cell.Type = type;
    cell.TypeName = types[type].Name;
    cell.finalColor = model.Palette[v.ColorIndex];
    byIndex[cell.voxelIndex] = std::move(cell);
  }
  result.Cells.reserve(byIndex.size());
  // The map's order gives Cells the ascending voxelIndex that the class promises.
  for (auto& [index, cell] : byIndex) result.Cells.push_back(std::move(cell));
  out = std::move(result);
  return true;
}

bool ModelTemplate::ToVox(const ModelTemplate& model, const BlockTypeList& types, VoxModel& out, std::string& error) {
  constexpr int MaxSide = 256;
  if (model.sizeX < 1 || model.sizeY < 1 || model.sizeZ < 1 || model.sizeX > MaxSide || model.sizeY > MaxSide ||
      model.sizeZ > MaxSide) {
    error = "a model of " + std::to_string(model.sizeX) + " x " + std::to_string(model.sizeY) + " x " +
            std::to_string(model.sizeZ) + " cells does not fit a .vox file (1 to 256 a side)";
    return false;
  }
  VoxModel result;
  result.SizeX = model.sizeX;
  result.SizeY = model.sizeZ;  // MagicaVoxel is Z up
  result.SizeZ = model.sizeY;
  std::map<std::pair<std::string, std::uint32_t>, std::uint8_t> palette;
  for (const TemplateCell& cell : model.Cells) {
    // The range check keeps CellPosition inside the model; with sides of at most 256, each
    // coordinate is then at most 255 and fits the byte it is cast to below.
    if (!types.IsValid(cell.Type) || cell.voxelIndex < 0 || cell.voxelIndex >= model.sizeX * model.sizeY * model.sizeZ) {
      error = "the cell at voxel index " + std::to_string(cell.voxelIndex) + " is not a block of the model";
      return false;
    }
    const BlockType& type = types[cell.Type];
    const bool ghost = type.ForAutoBuilding && types.IsValid(type.ReplacementType);
    const std::string& name = ghost ? types[type.ReplacementType].Name : type.Name;
    const Color32 c = cell.finalColor;
    // Name and all four colour channels form the key, so one block in two tints takes two palette
    // entries.
    const auto key = std::make_pair(name, std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a);
    auto entry = palette.find(key);
    if (entry == palette.end()) {
      // Indexes start at 1, so 255 entries use up what a byte can hold; one more would wrap to 0.
      if (palette.size() == 255) {
        error = "the model has more than 255 kinds of block and colour, more than a .vox palette holds";
        return false;
      }
      const auto index = std::uint8_t(palette.size() + 1);
      entry = palette.emplace(key, index).first;
      result.Palette[index] = c;
      result.BlockNames[index] = name;
    }
    const Vector3Int at = model.CellPosition(cell.voxelIndex);
    result.Voxels.push_back({std::uint8_t(at.x), std::uint8_t(at.z), std::uint8_t(at.y), entry->second});
  }
  out = std::move(result);
  return true;
}

bool ModelTemplate::LoadVoxFile(const std::filesystem::path& file, const BlockTypeList& types, bool ghosts,
                                const std::string& fallbackBlock, ModelTemplate& out, std::string& error) {
  VoxModel model;
  if (!VoxFile::Load(file, model, error)) return false;
  ModelTemplate result;
  // Set before the conversion, because FromVox carries over the name it finds in its output.
  result.Name = file.stem().string();
  if (!FromVox(model, types, ghosts, fallbackBlock, result, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace Stonemere
