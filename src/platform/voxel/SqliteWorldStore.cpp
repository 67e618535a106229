#include "platform/voxel/SqliteWorldStore.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace Stonemere {

SqliteWorldStore::~SqliteWorldStore() { Close(); }

void SqliteWorldStore::Close() {
  if (_inSave) AbortSave();
  sqlite3_finalize(_insert);
  sqlite3_finalize(_select);
  _insert = _select = nullptr;
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

std::string SqliteWorldStore::LastError() const { return _db ? sqlite3_errmsg(_db) : "no database"; }

bool SqliteWorldStore::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : LastError();
  sqlite3_free(message);
  return false;
}

bool SqliteWorldStore::OpenAndCheck(const std::filesystem::path& file, std::string& error) {
  if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = LastError();
    Close();
    return false;
  }
  sqlite3_busy_timeout(_db, 2000);
  bool ok = Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error) &&
            Exec("CREATE TABLE IF NOT EXISTS chunks (x INTEGER NOT NULL, y INTEGER NOT NULL, z INTEGER NOT NULL, "
                 "version INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (x, y, z)) WITHOUT ROWID;",
                 error);
  if (ok) {
    sqlite3_stmt* check = nullptr;
    ok = sqlite3_prepare_v2(_db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW;
    if (ok) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      ok = text && std::string(text) == "ok";
      if (!ok) error = std::string("integrity check: ") + (text ? text : "no answer");
    } else {
      error = LastError();
    }
    sqlite3_finalize(check);
  }
  ok = ok &&
       sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO chunks (x, y, z, version, data) VALUES (?, ?, ?, ?, ?);", -1,
                          &_insert, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(_db, "SELECT version, data FROM chunks WHERE x = ? AND y = ? AND z = ?;", -1, &_select,
                          nullptr) == SQLITE_OK;
  if (!ok) {
    if (error.empty()) error = LastError();
    Close();
  }
  return ok;
}

bool SqliteWorldStore::Open(const std::filesystem::path& file, std::string& error) {
  Close();
  _file = file;
  _recoveryNote.clear();
  std::string firstError;
  if (OpenAndCheck(file, firstError)) return true;
  // Keep the damaged file (and its journal) for inspection and start an empty world save.
  const auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
  const std::filesystem::path aside = file.string() + ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = file.string() + ": " + firstError + "; cannot set it aside: " + ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::rename(file.string() + suffix, aside.string() + suffix, ignored);
  }
  _recoveryNote = file.string() + " was damaged (" + firstError + "); kept as " + aside.string() +
                  " and a new world save was started";
  if (!OpenAndCheck(file, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool SqliteWorldStore::BeginSave(std::string& error) {
  if (!_db) {
    error = "the world save is not open";
    return false;
  }
  if (!Exec("BEGIN IMMEDIATE;", error)) return false;
  _inSave = true;
  return true;
}

bool SqliteWorldStore::SaveChunk(Vector3Int c, int formatVersion, std::span<const std::uint8_t> blob,
                                 std::string& error) {
  if (!_inSave) {
    error = "no save in progress";
    return false;
  }
  sqlite3_reset(_insert);
  sqlite3_bind_int(_insert, 1, c.x);
  sqlite3_bind_int(_insert, 2, c.y);
  sqlite3_bind_int(_insert, 3, c.z);
  sqlite3_bind_int(_insert, 4, formatVersion);
  sqlite3_bind_blob(_insert, 5, blob.data(), int(blob.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(_insert);
  sqlite3_reset(_insert);
  if (rc != SQLITE_DONE) {
    error = LastError();
    return false;
  }
  return true;
}

bool SqliteWorldStore::EndSave(std::string& error) {
  if (!_inSave) {
    error = "no save in progress";
    return false;
  }
  if (!Exec("COMMIT;", error)) {
    AbortSave();
    return false;
  }
  _inSave = false;
  return true;
}

void SqliteWorldStore::AbortSave() {
  if (!_inSave || !_db) return;
  std::string ignored;
  Exec("ROLLBACK;", ignored);
  _inSave = false;
}

bool SqliteWorldStore::LoadChunk(Vector3Int c, int& formatVersion, std::vector<std::uint8_t>& blob,
                                 std::string& error) {
  error.clear();
  blob.clear();
  if (!_db) {
    error = "the world save is not open";
    return false;
  }
  sqlite3_reset(_select);
  sqlite3_bind_int(_select, 1, c.x);
  sqlite3_bind_int(_select, 2, c.y);
  sqlite3_bind_int(_select, 3, c.z);
  const int rc = sqlite3_step(_select);
  bool found = false;
  if (rc == SQLITE_ROW) {
    formatVersion = sqlite3_column_int(_select, 0);
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(_select, 1));
    const int size = sqlite3_column_bytes(_select, 1);
    if (data && size > 0) blob.assign(data, data + size);
    found = true;
  } else if (rc != SQLITE_DONE) {
    error = LastError();
  }
  sqlite3_reset(_select);
  return found;
}

bool SqliteWorldStore::DeleteChunk(Vector3Int c, std::string& error) {
  if (!_db) {
    error = "the world save is not open";
    return false;
  }
  sqlite3_stmt* del = nullptr;
  bool ok = sqlite3_prepare_v2(_db, "DELETE FROM chunks WHERE x = ? AND y = ? AND z = ?;", -1, &del, nullptr) ==
            SQLITE_OK;
  if (ok) {
    sqlite3_bind_int(del, 1, c.x);
    sqlite3_bind_int(del, 2, c.y);
    sqlite3_bind_int(del, 3, c.z);
    ok = sqlite3_step(del) == SQLITE_DONE;
  }
  if (!ok) error = LastError();
  sqlite3_finalize(del);
  return ok;
}

std::vector<Vector3Int> SqliteWorldStore::ListChunks(std::string& error) {
  std::vector<Vector3Int> out;
  if (!_db) {
    error = "the world save is not open";
    return out;
  }
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(_db, "SELECT x, y, z FROM chunks;", -1, &list, nullptr) != SQLITE_OK) {
    error = LastError();
    return out;
  }
  int rc;
  while ((rc = sqlite3_step(list)) == SQLITE_ROW)
    out.push_back({sqlite3_column_int(list, 0), sqlite3_column_int(list, 1), sqlite3_column_int(list, 2)});
  if (rc != SQLITE_DONE) error = LastError();
  sqlite3_finalize(list);
  return out;
}

}  // namespace Stonemere
