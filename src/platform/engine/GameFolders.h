#pragma once
#include <filesystem>
#include <string_view>

namespace Stonemere {

// Where the game's read-only folders are: content/ (catalogs, block types, models) and config/
// (deployment settings). By default they are found beside the executable or in a folder above
// it (a build folder sits inside the source tree); an installation can point elsewhere.
class GameFolders {
 public:
  static std::filesystem::path Content();
  static std::filesystem::path Config();
  static void SetContent(std::filesystem::path folder) { _content = std::move(folder); }
  static void SetConfig(std::filesystem::path folder) { _config = std::move(folder); }

  // The nearest folder called `name` beside the executable or above it, then beside the working
  // folder or above it; `name` itself (relative) when none exists.
  static std::filesystem::path Find(std::string_view name);

 private:
  static inline std::filesystem::path _content;
  static inline std::filesystem::path _config;
};

}  // namespace Stonemere
