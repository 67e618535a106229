/*
 * Finds the content and config folders by name on first use and remembers each until its setter
 * replaces it. The search goes upwards from the executable first, then from the working folder.
 */
#include "platform/engine/GameFolders.h"

#include <system_error>

namespace Stonemere {

namespace {
std::filesystem::path FindAbove(std::filesystem::path start, std::string_view name) {
  std::error_code ec;
  // Climbs to the root without a depth limit. The parent of / is / again, so the check at the end
  // of the loop is what stops it there.
  for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path()) {
    const std::filesystem::path candidate = dir / name;
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
    if (dir == dir.parent_path()) break;
  }
  return {};
}
}  // namespace

std::filesystem::path GameFolders::Find(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path found = FindAbove(exe.parent_path(), name);
    if (!found.empty()) return found;
  }
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (!ec) {
    std::filesystem::path found = FindAbove(cwd, name);
    if (!found.empty()) return found;
  }
  // This relative name is remembered too, so its meaning follows the working folder.
  return std::filesystem::path(name);
}

std::filesystem::path GameFolders::Content() {
  if (_content.empty()) _content = Find("content");
  return _content;
}

std::filesystem::path GameFolders::Config() {
  if (_config.empty()) _config = Find("config");
  return _config;
}

}  // namespace Stonemere
