#pragma once
#include <filesystem>
#include <string>

#include "platform/voxel/WorldStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Stonemere {

// The world save in an SQLite database (WAL journal): table chunks(x, y, z, version, data).
// A database that cannot be opened or fails its check is reported, set aside under a
// ".damaged" name (never deleted) and replaced by an empty one, so play goes on.
class SqliteWorldStore final : public WorldStore {
 public:
  SqliteWorldStore() = default;
  ~SqliteWorldStore() override;
  SqliteWorldStore(const SqliteWorldStore&) = delete;
  SqliteWorldStore& operator=(const SqliteWorldStore&) = delete;

  // Opens or creates the database. False only when no usable database could be made.
  bool Open(const std::filesystem::path& file, std::string& error);
  void Close();
  bool IsOpen() const { return _db != nullptr; }
  // Set when Open found the old database damaged and started a new one (the message says where the old one went).
  const std::string& RecoveryNote() const { return _recoveryNote; }

  bool BeginSave(std::string& error) override;
  bool SaveChunk(Vector3Int coord, int formatVersion, std::span<const std::uint8_t> blob, std::string& error) override;
  bool EndSave(std::string& error) override;
  void AbortSave() override;
  bool LoadChunk(Vector3Int coord, int& formatVersion, std::vector<std::uint8_t>& blob, std::string& error) override;
  bool DeleteChunk(Vector3Int coord, std::string& error) override;
  std::vector<Vector3Int> ListChunks(std::string& error) override;

 private:
  bool OpenAndCheck(const std::filesystem::path& file, std::string& error);
  bool Exec(const char* sql, std::string& error);
  std::string LastError() const;

  sqlite3* _db = nullptr;
  sqlite3_stmt* _insert = nullptr;
  sqlite3_stmt* _select = nullptr;
  std::filesystem::path _file;
  std::string _recoveryNote;
  bool _inSave = false;
};

}  // namespace Stonemere
