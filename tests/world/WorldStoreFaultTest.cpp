// The world save under a disk that fails: only a database that is damaged is set aside; one
// that is busy, full or read-only stays where it is, byte for byte, and is opened again later.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/voxel/SqliteWorldStore.h"

namespace Stonemere {
namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::string bytes, error;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    EXPECT_TRUE(AtomicFile::Read(file, bytes, error)) << error;
  }
  return bytes;
}

// Each row a one-byte blob naming its transaction.
void SaveRows(SqliteWorldStore& store, int first, int count) {
  std::string error;
  ASSERT_TRUE(store.BeginSave(error)) << error;
  for (int i = first; i < first + count; ++i) {
    const std::uint8_t blob[] = {std::uint8_t(i)};
    ASSERT_TRUE(store.SaveChunk({i, 0, 0}, 1, blob, error)) << error;
  }
  ASSERT_TRUE(store.EndSave(error)) << error;
}

std::vector<std::filesystem::path> FilesNamed(const std::filesystem::path& folder, const std::string& start) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(start)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// Another program holding the database: a connection in exclusive locking mode keeps every
// other one out until it closes.
struct ExclusiveHolder {
  explicit ExclusiveHolder(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &Db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(Db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  ~ExclusiveHolder() { sqlite3_close(Db); }
  sqlite3* Db = nullptr;
};

}  // namespace

TEST(WorldStoreFaults, ABusyDatabaseStaysInPlaceAndOpensOnceItIsFree) {
  Testing::TempFolder folder("worldbusy");
  const std::filesystem::path file = folder.Path() / "world.db";
  {
    SqliteWorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(file, error)) << error;
    SaveRows(store, 1, 3);
  }
  const std::string before = Bytes(file);
  SqliteWorldStore store;
  std::string error;
  {
    ExclusiveHolder other(file);
    EXPECT_FALSE(store.Open(file, error));
    EXPECT_NE(error.find("is kept as it is"), std::string::npos) << error;
    EXPECT_EQ(store.LastFailure(), WriteFailure::Busy);
    EXPECT_EQ(store.RecoveryNote(), "");
    EXPECT_TRUE(FilesNamed(folder.Path(), "world.db.damaged").empty());
    EXPECT_EQ(Bytes(file), before);
  }
  // The next call finds it free and the world whole.
  EXPECT_EQ(store.ListChunks(error).size(), 3u) << error;
  SaveRows(store, 4, 1);
  EXPECT_EQ(store.ListChunks(error).size(), 4u);
}

TEST(WorldStoreFaults, DamagedDatabasesSetAsideInOneSecondAreAllKept) {
  Testing::TempFolder folder("worlddamaged");
  const std::filesystem::path file = folder.Path() / "world.db";
  const std::vector<std::string> texts = {"first damaged world", "second damaged world", "third damaged world"};
  for (const std::string& text : texts) {
    std::ofstream(file, std::ios::binary) << text;
    SqliteWorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(file, error)) << error;
    EXPECT_NE(store.RecoveryNote().find("was damaged"), std::string::npos);
  }
  const std::vector<std::filesystem::path> aside = FilesNamed(folder.Path(), "world.db.damaged-");
  ASSERT_EQ(aside.size(), texts.size());
  std::vector<std::string> kept;
  for (const auto& path : aside) kept.push_back(Bytes(path));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, texts);
  // The same readable time as a save file that does not load.
  // "world.db.damaged-YYYYMMDD-HHMMSS", perhaps with "-N" after it.
  const auto digits = [](std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  for (const auto& path : aside) {
    const std::string name = path.filename().string();
    const std::string_view stamp = std::string_view(name).substr(std::string_view("world.db.damaged-").size());
    EXPECT_TRUE(stamp.size() >= 15 && digits(stamp.substr(0, 8)) && stamp[8] == '-' && digits(stamp.substr(9, 6)) &&
                (stamp.size() == 15 || (stamp[15] == '-' && digits(stamp.substr(16)))))
        << name;
  }
}

TEST(WorldStoreFaults, AJournalSqliteWouldCutShortIsCopiedAsideAndTheRowsKeptAreCounted) {
  Testing::TempFolder folder("worldwal");
  const std::filesystem::path live = folder.Path() / "live.db";
  const std::filesystem::path file = folder.Path() / "world.db";
  std::string damagedWal;
  {
    // Three transactions left in the journal, copied while the database is open as a crash would leave them.
    SqliteWorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(live, error)) << error;
    SaveRows(store, 1, 2);
    SaveRows(store, 3, 2);
    SaveRows(store, 5, 2);
    std::filesystem::copy_file(live, file);
    damagedWal = Bytes(live.string() + "-wal");
  }
  // A byte of the page in the journal's first frame: SQLite stops reading there and would drop
  // the two transactions after it.
  ASSERT_GT(damagedWal.size(), 32u + 24u + 100u);
  damagedWal[32 + 24 + 100] = char(damagedWal[32 + 24 + 100] ^ 0x5a);
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(file.string() + "-wal", damagedWal, error)) << error;

  SqliteWorldStore store;
  ASSERT_TRUE(store.Open(file, error)) << error;
  const std::vector<std::filesystem::path> copies = FilesNamed(folder.Path(), "world.db.damaged-");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(copies[0].string().ends_with("-wal")) << copies[0];
  EXPECT_EQ(Bytes(copies[0]), damagedWal);
  const std::string rows = std::to_string(store.ListChunks(error).size());
  EXPECT_NE(store.RecoveryNote().find("a copy is kept as " + copies[0].string()), std::string::npos)
      << store.RecoveryNote();
  EXPECT_NE(store.RecoveryNote().find("; " + rows + " rows were recovered"), std::string::npos) << store.RecoveryNote();
}

TEST(WorldStoreFaults, AJournalLeftByACrashIsNotReported) {
  Testing::TempFolder folder("worldwalok");
  const std::filesystem::path live = folder.Path() / "live.db";
  const std::filesystem::path file = folder.Path() / "world.db";
  std::string wal;
  {
    SqliteWorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(live, error)) << error;
    SaveRows(store, 1, 2);
    SaveRows(store, 3, 2);
    std::filesystem::copy_file(live, file);
    wal = Bytes(live.string() + "-wal");
  }
  // The last frame torn by the crash: only the transaction it belonged to is gone, as it should be.
  wal[wal.size() - 10] = char(wal[wal.size() - 10] ^ 0x5a);
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(file.string() + "-wal", wal, error)) << error;
  SqliteWorldStore store;
  ASSERT_TRUE(store.Open(file, error)) << error;
  EXPECT_EQ(store.RecoveryNote(), "");
  EXPECT_TRUE(FilesNamed(folder.Path(), "world.db.damaged-").empty());
  EXPECT_EQ(store.ListChunks(error).size(), 2u);
}

}  // namespace Stonemere
