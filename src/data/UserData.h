#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Stonemere {

// Everything the game remembers about the player between runs. The three List* members are
// the working copies the game uses; the arrays of the same name without "List" are their saved
// form, refreshed by DataManager right before a save and read back into the lists right after a
// load. Members are in the order the save file writes them.
struct UserData {
  // One block kind in the player's stock.
  struct ItemData {
    std::int32_t Id = 0;
    std::string Name;  // the block type's name; stock lookups by name compare it exactly
    std::int32_t Amount = 0;
    bool operator==(const ItemData&) const = default;
  };

  // Kept in the file for compatibility; the game neither reads nor sets it.
  struct ItemInToolBar {
    std::int32_t IdOne = 0;
    std::int32_t IdTwo = 0;
    std::int32_t IdThree = 0;
    std::int32_t IdFour = 0;
    bool operator==(const ItemInToolBar&) const = default;
  };

  // Ownership counters of one building kind of the catalog.
  struct Building {
    std::int32_t Id = 0;
    std::int32_t AmountBuildingOwn = 0;
    std::int32_t AmountFreeRemaining = 0;
    std::int32_t AmountHadBuilding = 0;
    bool operator==(const Building&) const = default;
  };

  // One building placed in the world and how far its construction has got. Its index in
  // ListAutoBuildingSavings is the building's identity everywhere else.
  struct AutoBuildingSaving {
    float x = 0.0f;  // model origin in scene coordinates
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t IdModelDefinition = 0;
    std::int32_t Rotation = 0;  // degrees about the vertical axis: 0, 90, 180 or 270
    std::int32_t Id = 0;        // building catalog index
    bool HasCompleteAutoBuilding = false;
    bool HasActiveAutoBuilding = false;
    std::vector<std::int32_t> BitIndexRemaining;  // cells neither built nor laid out yet
    std::vector<std::int32_t> BitWaiting;         // ghost cells waiting to be filled, oldest first
    bool operator==(const AutoBuildingSaving&) const = default;
  };

  std::string NameUser;
  float Gold = 0.0f;
  float Gem = 0.0f;
  std::int32_t Level = 0;
  std::int32_t Exp = 0;  // inside the current level, not a lifetime total
  std::int32_t AmountBlock = 0;
  bool HasRatingGame = false;
  std::optional<ItemInToolBar> CurrentItemInToolBar;

  std::vector<ItemData> ListItemDatas;
  std::vector<Building> ListBuildingUnlocks;
  std::vector<AutoBuildingSaving> ListAutoBuildingSavings;

  std::vector<ItemData> ItemDatas;
  std::vector<Building> BuildingUnlocks;
  std::vector<AutoBuildingSaving> AutoBuildingSavings;

  bool operator==(const UserData&) const = default;
};

}  // namespace Stonemere
