#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/BuildingData.h"

namespace Stonemere {

class BlockTypeList;
class JsonFields;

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
  // The fields of an entry besides its id and model (name, level, tab, rewards, free copies,
  // price); a bad one throws JsonFields::Error naming it.
  static void ReadFields(const JsonFields& entry, BuildingData& out);
  // Why `model` cannot be built cell by cell (empty when it can): it has no cells, or a cell
  // is not a ghost with a real block to become.
  static std::string ModelProblem(const ModelTemplate& model, const BlockTypeList& types);
  static bool LoadText(std::string_view text, const std::string& fileName, const std::filesystem::path& contentFolder,
                       const BlockTypeList& types, BuildingFactory& out, std::string& error);
};

}  // namespace Stonemere
