#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/BuildingData.h"

namespace Stonemere {

class BlockTypeList;

// The building catalog (content/buildings.json) with the models it names (MagicaVoxel files
// under content/, read with ghost block types). Checked at load: ids are the positions, every
// model exists and reads, and every block it uses is known.
struct BuildingFactory {
  std::vector<BuildingData> BuildingDatas;

  static constexpr const char* FileName = "buildings.json";
  static constexpr int TabCount = 4;
  // Model paths in the file are relative to `contentFolder`. On error `out` is left as it was
  // and `error` names the file, the entry and the field.
  static bool Load(const std::filesystem::path& file, const std::filesystem::path& contentFolder,
                   const BlockTypeList& types, BuildingFactory& out, std::string& error);
  static bool LoadText(std::string_view text, const std::string& fileName, const std::filesystem::path& contentFolder,
                       const BlockTypeList& types, BuildingFactory& out, std::string& error);
};

}  // namespace Stonemere
