#pragma once
#include <filesystem>

namespace Stonemere {

// Reads an SQLite write-ahead journal ("-wal") the way SQLite's recovery does, to tell when
// SQLite would quietly drop transactions it had committed: a damaged frame stops its reading,
// and everything after it is thrown away even when whole commits follow. A frame torn at the end
// by a crash, or frames left over from an earlier round of the journal, are normal and not counted.
struct WalJournalCheck {
  // True when the journal holds a committed frame past the point SQLite would stop reading.
  static bool DropsCommits(const std::filesystem::path& wal);
};

}  // namespace Stonemere
