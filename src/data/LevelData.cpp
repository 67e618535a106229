#include "data/LevelData.h"

#include "data/ContentEntry.h"
#include "platform/engine/AtomicFile.h"

namespace Stonemere {

bool LevelData::LoadText(std::string_view text, const std::string& fileName, LevelData& out, std::string& error) {
  try {
    const nlohmann::json document = ContentEntry::ParseFile(text, fileName);
    const nlohmann::json& entries = ContentEntry::CatalogArray(document, fileName, "LevelDatas");
    LevelData read;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ContentEntry entry(entries[i], ContentEntry::Describe(fileName, "LevelDatas", i, entries[i]));
      Level level;
      level.Name = entry.Int("Name", std::int32_t(i + 1));
      level.ExpNeed = entry.Int("ExpNeed");
      const std::int32_t previous = i == 0 ? 0 : read.LevelDatas.back().ExpNeed;
      if (level.ExpNeed <= previous)
        entry.Fail("ExpNeed", "is " + std::to_string(level.ExpNeed) + "; it must be more than " +
                                  (i == 0 ? std::string("0") : "the previous entry's " + std::to_string(previous)));
      level.GemReward = entry.Int("GemReward");
      level.GoldReward = entry.Int("GoldReward");
      if (level.GemReward < 0) entry.Fail("GemReward", "must not be negative");
      if (level.GoldReward < 0) entry.Fail("GoldReward", "must not be negative");
      read.LevelDatas.push_back(level);
    }
    if (read.LevelDatas.size() < 2)
      throw ContentEntry::Error{fileName + ": LevelDatas needs at least two entries (the last one is never left)"};
    out = std::move(read);
    return true;
  } catch (const ContentEntry::Error& e) {
    error = e.Text;
    return false;
  }
}

bool LevelData::Load(const std::filesystem::path& file, LevelData& out, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) return false;
  return LoadText(text, file.string(), out, error);
}

}  // namespace Stonemere
