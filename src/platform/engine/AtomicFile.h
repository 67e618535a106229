#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/WriteFailure.h"

namespace Stonemere {

// Every file the game writes goes through here: written to a temporary name in the same
// folder, flushed (and fsynced when asked), then renamed over the old one, so a crash leaves
// either the old file or the new one, never half of one. A write that fails leaves the old
// file as it was; `failure` (when given) then says why, as a player would be told.
class AtomicFile {
 public:
  static bool Write(const std::filesystem::path& file, const void* data, std::size_t size, std::string& error,
                    bool sync = true, WriteFailure* failure = nullptr);
  static bool Write(const std::filesystem::path& file, std::string_view text, std::string& error, bool sync = true) {
    return Write(file, text.data(), text.size(), error, sync);
  }
  // Like Write, but the file being replaced is first kept as `backup` (itself replaced
  // atomically), so one earlier copy survives whatever happens to the new one.
  static bool WriteKeepingBackup(const std::filesystem::path& file, const std::filesystem::path& backup,
                                 const void* data, std::size_t size, std::string& error, bool sync = true,
                                 WriteFailure* failure = nullptr);
  // Removes what an interrupted write of `file` left behind (its temporaries and a half-made
  // backup link); returns how many were removed. Call it before anything writes `file`.
  static int RemoveLeftovers(const std::filesystem::path& file);
  // Reads a whole file; false with a message when it cannot be read.
  static bool Read(const std::filesystem::path& file, std::string& contents, std::string& error);
};

}  // namespace Stonemere
