/*
 * Builds a file name from the original path, a tag and the local time, then counts up from 2 until
 * neither the name nor its "-wal" companion exists. Nothing is created here, so a name is only
 * taken once the caller uses it.
 */
#include "platform/engine/SetAsideName.h"

#include <chrono>
#include <ctime>

namespace Stonemere {

std::string SetAsideName::TimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path SetAsideName::For(const std::filesystem::path& file, const std::string& tag) {
  const std::string stem = file.string() + tag + "-" + TimeStamp();
  std::filesystem::path target = stem;
  std::error_code ec;
  // A journal kept beside an earlier copy ("<copy>-wal") takes the name too.
  const auto taken = [&](const std::filesystem::path& p) {
    // With the error code passed, a lookup that fails counts as not there instead of throwing.
    return std::filesystem::exists(p, ec) || std::filesystem::exists(p.string() + "-wal", ec);
  };
  for (int n = 2; taken(target); ++n) target = stem + "-" + std::to_string(n);
  return target;
}

}  // namespace Stonemere
