/*
 * Reads the level table from JSON into a local table and hands it over only when the whole table
 * has passed. Load fetches the file's text for LoadText, whose checks leave through
 * JsonFields::Error and come back as false with a message.
 */
#include "data/LevelData.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere {

bool LevelData::LoadText(std::string_view text, const std::string& fileName, LevelData& out, std::string& error) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    if (!root.Has("LevelDatas")) root.Fail("LevelDatas", "is missing");
    LevelData read;
    for (std::size_t i = 0; i < root.Count("LevelDatas"); ++i) {
      const JsonFields entry = root.Item("LevelDatas", i);
      Level level;
      // Without a Name the level is numbered from its position, so entry 0 becomes level 1.
      level.Name = entry.Get<std::int32_t>("Name", std::int32_t(i + 1));
      level.ExpNeed = entry.Need<std::int32_t>("ExpNeed");
      // The first entry is compared with 0 and so needs at least 1. Equal neighbours are refused
      // too: 100 after 100 fails, 101 passes.
      const std::int32_t previous = i == 0 ? 0 : read.LevelDatas.back().ExpNeed;
      if (level.ExpNeed <= previous)
        entry.Fail("ExpNeed", "is " + std::to_string(level.ExpNeed) + "; it must be more than " +
                                  (i == 0 ? std::string("0") : "the previous entry's " + std::to_string(previous)));
      level.GemReward = entry.Need<std::int32_t>("GemReward");
      level.GoldReward = entry.Need<std::int32_t>("GoldReward");
      if (level.GemReward < 0) entry.Fail("GemReward", "must not be negative");
      if (level.GoldReward < 0) entry.Fail("GoldReward", "must not be negative");
      read.LevelDatas.push_back(level);
    }
    if (read.LevelDatas.size() < 2)
      root.Fail("LevelDatas", "needs at least two entries (the last one is never left)");
    // Nothing can fail after this point, so out is replaced whole or not at all.
    out = std::move(read);
    return true;
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
}

bool LevelData::Load(const std::filesystem::path& file, LevelData& out, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) return false;
  return LoadText(text, file.string(), out, error);
}

}  // namespace Stonemere
