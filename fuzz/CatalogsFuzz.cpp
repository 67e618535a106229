// The content catalogs: items, buildings (with the models they name) and levels. The first
// byte picks the catalog, the rest is its file.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/BuildingFactory.h"
#include "data/ItemFactory.h"
#include "data/LevelData.h"
#include "platform/voxel/BlockTypeList.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;
using Stonemere::Fuzz::ContentBlockTypes;

namespace {
// A refused file is named in the message and leaves the catalog as it was.
void CheckRefusal(const std::string& error, const char* fileName, bool untouched) {
  if (error.find(fileName) == std::string::npos || !untouched) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const BlockTypeList& types = ContentBlockTypes();
  std::string error;
  switch (data[0] % 3) {
    case 0: {
      ItemFactory items;
      if (!ItemFactory::LoadText(text, "items.json", types, items, error))
        CheckRefusal(error, "items.json", items.ItemDatas.empty());
      break;
    }
    case 1: {
      BuildingFactory buildings;
      if (!BuildingFactory::LoadText(text, "buildings.json", STONEMERE_CONTENT_DIR, types, buildings, error))
        CheckRefusal(error, "buildings.json", buildings.BuildingDatas.empty());
      break;
    }
    default: {
      LevelData levels;
      if (!LevelData::LoadText(text, "levels.json", levels, error))
        CheckRefusal(error, "levels.json", levels.LevelDatas.empty());
      break;
    }
  }
  return 0;
}
