#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace Stonemere {

// The one way the game adds to a file instead of replacing it (journals that only grow): the
// text is appended and flushed to the disk before this returns. A crash can leave the last
// line cut short but never touches what was written before; StartOnFreshLine mends that cut
// before the next append, so a torn line never swallows the one after it.
class AppendFile {
 public:
  static bool Append(const std::filesystem::path& file, std::string_view text, std::string& error);
  // When the file ends without a newline (an append cut short), adds one. True when there was
  // nothing to mend or the mend is written.
  static bool StartOnFreshLine(const std::filesystem::path& file, std::string& error);
};

}  // namespace Stonemere
