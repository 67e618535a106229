#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

class BlockTypeList;
struct VoxModel;

// One cell of a model: where it sits inside the model, its block type and the colour the
// placed block is tinted with.
struct TemplateCell {
  int voxelIndex = 0;     // x + sizeX * (z + sizeZ * y)
  int Type = 0;           // index into the world's block types
  std::string TypeName;   // the block type's name, kept for catalogs and tools
  Color32 finalColor{255, 255, 255, 255};
};

// A voxel model (a building, a tree). Cells are in build order: bottom layer first, then by
// z and x, which is ascending voxelIndex.
class ModelTemplate {
 public:
  std::string Name;
  int sizeX = 0, sizeY = 0, sizeZ = 0;
  int offsetX = 0, offsetY = 0, offsetZ = 0;
  std::vector<TemplateCell> Cells;

  int VoxelIndex(int x, int y, int z) const { return x + sizeX * (z + sizeZ * y); }
  Vector3Int CellPosition(int voxelIndex) const {
    return {voxelIndex % sizeX, voxelIndex / (sizeX * sizeZ), (voxelIndex / sizeX) % sizeZ};
  }
  bool Contains(int x, int y, int z) const {
    return x >= 0 && y >= 0 && z >= 0 && x < sizeX && y < sizeY && z < sizeZ;
  }

  // Builds a template from a MagicaVoxel model. Each palette entry names its block in the
  // entry's material ("_block"); with ghosts set, a cell takes the block's "<Name> Trans" type
  // when the list has one. Palette entries without a block name use fallbackBlock. Returns
  // false, with a message naming the model, when a block name is not in the list.
  static bool FromVox(const VoxModel& model, const BlockTypeList& types, bool ghosts, const std::string& fallbackBlock,
                      ModelTemplate& out, std::string& error);
  // The MagicaVoxel form of a template, the inverse of FromVox with ghosts: a ghost cell is
  // stored under its real block's name, one palette entry per block and colour. False with a
  // message when the model does not fit the format (a side over 256, more than 255 entries).
  static bool ToVox(const ModelTemplate& model, const BlockTypeList& types, VoxModel& out, std::string& error);
  // Reads a .vox file and builds the template; errors name the file.
  static bool LoadVoxFile(const std::filesystem::path& file, const BlockTypeList& types, bool ghosts,
                          const std::string& fallbackBlock, ModelTemplate& out, std::string& error);
};

}  // namespace Stonemere
