#pragma once
#include <filesystem>
#include <string>

#include "data/BuildingData.h"

namespace Stonemere {

class BlockTypeList;
class ModelTemplate;
struct BuildingFactory;

// The buildings players and designers make with the capture tool: each is a MagicaVoxel model
// `<name>.vox` with its sidecar `<name>.json` in the data folder's buildings/, and keeps the
// catalog id the registry (building-ids.json beside the folder) gave it.
class PlayerBuildingFolder {
 public:
  static constexpr const char* FolderName = "buildings";

  // Joins every valid building of `dataFolder`'s buildings/ to `catalog`, after the shipped
  // ones, each at the position of its registered id (a new file gets the next id, and the
  // registry is written). A registered building whose file has gone or no longer reads keeps
  // its place without a model, so it is not offered. Each file left out is logged with the
  // reason; `highestLevel` is the level table's last level.
  static void Join(const std::filesystem::path& dataFolder, const BlockTypeList& types, int highestLevel,
                   BuildingFactory& catalog);

  // Writes `model` (ghost cells) and the sidecar of `building` under the next "<stem>-N" that
  // no file and no registered building has; `savedAs` is the model's path. False with a message when the model cannot
  // be a building or a file cannot be written.
  static bool Save(const std::filesystem::path& dataFolder, const std::string& stem, const ModelTemplate& model,
                   const BuildingData& building, const BlockTypeList& types, std::filesystem::path& savedAs,
                   std::string& error);
};

}  // namespace Stonemere
