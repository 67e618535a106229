#pragma once
#include <filesystem>

namespace Stonemere {

// Where the deployment settings are (the save-file key, the ads keys): the "config" folder
// beside the content folder, unless an installation points elsewhere (--config-dir).
class ConfigFolder {
 public:
  static std::filesystem::path Path();
  static void SetPath(const std::filesystem::path& path) { _path = path; }
  // A file inside the config folder, e.g. File("save.json").
  static std::filesystem::path File(const std::filesystem::path& relative) { return Path() / relative; }

 private:
  static inline std::filesystem::path _path;
};

}  // namespace Stonemere
