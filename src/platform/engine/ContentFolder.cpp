/*
 * Searches for the content folder on the first request and keeps the result under a mutex; setting
 * an empty path makes the next request search again.
 */
#include "platform/engine/ContentFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace Stonemere {

namespace {

std::mutex gMutex;
std::filesystem::path gPath;

std::filesystem::path SearchUpwards(std::filesystem::path from) {
  std::error_code ec;
  // Tries at most six folders: from /a/b that is /a/b, /a and /, where the parent equals the
  // folder itself and the walk stops.
  for (int depth = 0; depth < 6 && !from.empty(); ++depth) {
    const std::filesystem::path candidate = from / "content";
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
    if (from == from.parent_path()) break;
    from = from.parent_path();
  }
  return {};
}

std::filesystem::path Locate() {
  if (const char* env = std::getenv("STONEMERE_CONTENT"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    if (auto found = SearchUpwards(exe.parent_path()); !found.empty()) return found;
  }
  if (auto found = SearchUpwards(std::filesystem::current_path(ec)); !found.empty()) return found;
  // Not empty, so this fallback is kept as well and the search is not repeated.
  return "content";
}

}  // namespace

std::filesystem::path ContentFolder::Path() {
  std::lock_guard lock(gMutex);
  if (gPath.empty()) gPath = Locate();
  return gPath;
}

void ContentFolder::SetPath(const std::filesystem::path& path) {
  std::lock_guard lock(gMutex);
  gPath = path;
}

}  // namespace Stonemere
