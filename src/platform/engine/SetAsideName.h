#pragma once
#include <filesystem>
#include <string>

namespace Stonemere {

// Names for files kept aside for inspection (a save that does not load, a damaged world):
// "<file><tag>-<local time>", with "-2", "-3" ... added when that name is taken, so a file set
// aside never replaces one set aside before it, however quickly they come.
struct SetAsideName {
  // The local time as "YYYYMMDD-HHMMSS".
  static std::string TimeStamp();
  static std::filesystem::path For(const std::filesystem::path& file, const std::string& tag);
};

}  // namespace Stonemere
