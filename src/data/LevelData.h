#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Stonemere {

// The level table (content/levels.json). Entry k describes level k+1: ExpNeed is the
// experience, counted from the start of level 1, at which that level is left. The table has
// one entry more than the highest level a player is meant to reach, so that level can still
// be shown.
struct LevelData {
  struct Level {
    std::int32_t Name = 0;  // level number for display
    std::int32_t ExpNeed = 0;
    std::int32_t GemReward = 0;   // granted for leaving this level
    std::int32_t GoldReward = 0;
  };
  std::vector<Level> LevelDatas;

  static constexpr const char* FileName = "levels.json";
  // ExpNeed must rise strictly from entry to entry. On error `out` is left as it was and
  // `error` names the file, the entry and the field.
  static bool Load(const std::filesystem::path& file, LevelData& out, std::string& error);
  static bool LoadText(std::string_view text, const std::string& fileName, LevelData& out, std::string& error);
};

}  // namespace Stonemere
