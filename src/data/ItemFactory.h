#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/Item.h"

namespace Stonemere {

class BlockTypeList;

// The item catalog (content/items.json): every block kind the player can hold and place.
// Checked at load: ids are the positions, and each item's block type and its ghost type
// ("<Name> Trans", laid out while a building waits for it) exist.
struct ItemFactory {
  std::vector<Item> ItemDatas;

  static constexpr const char* FileName = "items.json";
  // On error `out` is left as it was and `error` names the file, the entry and the field.
  static bool Load(const std::filesystem::path& file, const BlockTypeList& types, ItemFactory& out,
                   std::string& error);
  static bool LoadText(std::string_view text, const std::string& fileName, const BlockTypeList& types,
                       ItemFactory& out, std::string& error);
};

}  // namespace Stonemere
