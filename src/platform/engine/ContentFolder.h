#pragma once
#include <filesystem>

namespace Stonemere {

// Where the game's content/ folder is: $STONEMERE_CONTENT when set, else the first "content"
// folder found next to the executable or in one of its parent folders, else next to the
// working folder or its parents. Tests and tools may set it explicitly.
class ContentFolder {
 public:
  static std::filesystem::path Path();
  static void SetPath(const std::filesystem::path& path);
  // A file inside the content folder, e.g. File("blocks.json").
  static std::filesystem::path File(const std::filesystem::path& relative) { return Path() / relative; }
};

}  // namespace Stonemere
