/*
 * Reads the item, level and building catalogs from one folder, stopping at the first failure, then
 * checks buildings against levels, which neither catalog's own load is given the data to do.
 */
#include "data/GameCatalogs.h"

namespace Stonemere {

bool GameCatalogs::Load(const std::filesystem::path& contentFolder, const BlockTypeList& types, GameCatalogs& out,
                        std::string& error) {
  // Filled locally and moved out only at the end, so a failed load leaves `out` as the caller
  // passed it.
  GameCatalogs read;
  if (!ItemFactory::Load(contentFolder / ItemFactory::FileName, types, read.Items, error)) return false;
  if (!LevelData::Load(contentFolder / LevelData::FileName, read.Levels, error)) return false;
  const std::filesystem::path buildings = contentFolder / BuildingFactory::FileName;
  if (!BuildingFactory::Load(buildings, contentFolder, types, read.Buildings, error)) return false;
  // The highest level has no span to fill, so it can be reached but never left.
  const int highestLevel = int(read.Levels.LevelDatas.size());
  // With 20 level entries, LevelUnlock 20 passes and 21 fails the whole load; the error names the
  // first such building.
  for (const BuildingData& building : read.Buildings.BuildingDatas)
    if (building.LevelUnlock > highestLevel) {
      error = buildings.string() + ": BuildingDatas[" + std::to_string(building.Id) + "] (\"" + building.Name +
              "\"): LevelUnlock is " + std::to_string(building.LevelUnlock) + ", but " + LevelData::FileName +
              " stops at level " + std::to_string(highestLevel);
      return false;
    }
  out = std::move(read);
  return true;
}

}  // namespace Stonemere
