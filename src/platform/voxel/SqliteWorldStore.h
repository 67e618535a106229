#pragma once
#include <filesystem>
#include <string>

#include "platform/voxel/WorldStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Stonemere {

// The world save in an SQLite database (WAL journal): table chunks(x, y, z, version, data).
// Only a database that is damaged (not a database, or failing its check) is set aside under a
// ".damaged-<time>" name (never deleted, never over an earlier one) and replaced by an empty
// one. One that cannot be opened for any other reason (a full disk, a read-only folder, another
// program holding it) stays as it is, and every later call tries to open it again.
class SqliteWorldStore final : public WorldStore {
 public:
  SqliteWorldStore() = default;
  ~SqliteWorldStore() override;
  SqliteWorldStore(const SqliteWorldStore&) = delete;
  SqliteWorldStore& operator=(const SqliteWorldStore&) = delete;

  // Opens or creates the database. False when no usable database could be made; the store then
  // keeps trying to open `file` on later calls.
  bool Open(const std::filesystem::path& file, std::string& error);
  void Close();
  bool IsOpen() const { return _db != nullptr; }
  // Set when Open found the old database or its journal damaged (the message says what was kept where).
  const std::string& RecoveryNote() const { return _recoveryNote; }

  bool BeginSave(std::string& error) override;
  bool SaveChunk(Vector3Int coord, int formatVersion, std::span<const std::uint8_t> blob, std::string& error) override;
  bool EndSave(std::string& error) override;
  void AbortSave() override;
  bool LoadChunk(Vector3Int coord, int& formatVersion, std::vector<std::uint8_t>& blob, std::string& error) override;
  bool DeleteChunk(Vector3Int coord, std::string& error) override;
  std::vector<Vector3Int> ListChunks(std::string& error) override;
  WriteFailure LastFailure() const override { return _failure; }

 private:
  // What went wrong with an open: `damaged` only when the file itself is not a sound database.
  bool OpenAndCheck(const std::filesystem::path& file, std::string& error, bool& damaged);
  // Opens the file given to Open again when an earlier open failed; false with a message if it still fails.
  bool EnsureOpen(std::string& error);
  bool SetAside(const std::string& reason, std::string& error);
  void KeepRefusedJournal();
  bool Exec(const char* sql, std::string& error);
  // The database's last error as a message, and its kind in _failure.
  std::string LastError();
  long CountRows();

  sqlite3* _db = nullptr;
  sqlite3_stmt* _insert = nullptr;
  sqlite3_stmt* _select = nullptr;
  std::filesystem::path _file;
  std::string _recoveryNote;
  WriteFailure _failure = WriteFailure::None;
  bool _inSave = false;
};

}  // namespace Stonemere
