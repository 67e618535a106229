#pragma once
#include <filesystem>
#include <memory>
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

  // The catalogs the game loaded at start-up, for the scenes to hand to their components;
  // null before that.
  static const GameCatalogs* Shared() { return _shared.get(); }
  static void SetShared(std::unique_ptr<GameCatalogs> catalogs) { _shared = std::move(catalogs); }

 private:
  static inline std::unique_ptr<GameCatalogs> _shared;
};

}  // namespace Stonemere
