#pragma once
#include <filesystem>
#include <string>

#include "data/BuildingFactory.h"
#include "data/ItemFactory.h"
#include "data/LevelData.h"

namespace Stonemere {

class BlockTypeList;

// The three read-only catalogs of content/: items, buildings (with their models) and levels.
// Loaded once at start-up; a content error stops the game with a message naming the file,
// the entry and the field.
struct GameCatalogs {
  ItemFactory Items;
  BuildingFactory Buildings;
  LevelData Levels;

  static bool Load(const std::filesystem::path& contentFolder, const BlockTypeList& types, GameCatalogs& out,
                   std::string& error);
};

}  // namespace Stonemere
