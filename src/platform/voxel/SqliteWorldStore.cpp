/*
 * Stores chunks as rows of one SQLite table, with each save as a single transaction from BeginSave
 * to EndSave or AbortSave. Open checks the file, and one found damaged is renamed and replaced by
 * a new database; other failures leave it in place. Later calls go through EnsureOpen, which tries
 * again when no connection is open. Errors pass through LastError, which records the kind of
 * failure beside the text.
 */
#include "platform/voxel/SqliteWorldStore.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/SetAsideName.h"
#include "platform/voxel/WalJournalCheck.h"

namespace Stonemere {

SqliteWorldStore::~SqliteWorldStore() { Close(); }

// Rolls back an unfinished save first, then finalizes the statements, because sqlite3_close
// refuses a connection that still has some. Finalizing null does nothing, so this may run at any
// stage of opening, and repeatedly.
void SqliteWorldStore::Close() {
  if (_inSave) AbortSave();
  sqlite3_finalize(_insert);
  sqlite3_finalize(_select);
  _insert = _select = nullptr;
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

namespace {
WriteFailure FailureOfCode(int code) {
  // The low byte of an extended code is its primary code: SQLITE_READONLY_DBMOVED, 1032, reduces
  // to 8, SQLITE_READONLY.
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return WriteFailure::None;
    case SQLITE_FULL: return WriteFailure::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return WriteFailure::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return WriteFailure::Busy;
    default: return WriteFailure::Other;
  }
}

// Decides whether Open may replace the file, so it must stay limited to codes that speak of the
// contents, not of access or space.
bool IsDamage(int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; }
}  // namespace

// Call it straight after the failing step, since a later call on the connection can overwrite the
// error it reads.
std::string SqliteWorldStore::LastError() {
  if (!_db) {
    _failure = WriteFailure::Other;
    return "no database";
  }
  _failure = FailureOfCode(sqlite3_extended_errcode(_db));
  // A caller gets here only on failure, so a code that reads as success must not be recorded as
  // None.
  if (_failure == WriteFailure::None) _failure = WriteFailure::Other;
  return sqlite3_errmsg(_db);
}

bool SqliteWorldStore::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // Called even when SQLite supplies its own message, because it also sets _failure.
  error = LastError();
  if (message) error = message;
  sqlite3_free(message);
  return false;
}

// Leaves the connection open with both statements prepared when it returns true, and closed
// otherwise. The damaged flag tells Open whether the file may be set aside.
bool SqliteWorldStore::OpenAndCheck(const std::filesystem::path& file, std::string& error, bool& damaged) {
  damaged = false;
  if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = LastError();
    // The code has to be read before Close drops the handle, which SQLite usually provides even
    // when opening fails.
    damaged = IsDamage(sqlite3_extended_errcode(_db));
    Close();
    return false;
  }
  // Lets a statement wait up to two seconds for another connection's lock before it reports busy.
  sqlite3_busy_timeout(_db, 2000);
  bool ok = Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error) &&
            Exec("CREATE TABLE IF NOT EXISTS chunks (x INTEGER NOT NULL, y INTEGER NOT NULL, z INTEGER NOT NULL, "
                 "version INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (x, y, z)) WITHOUT ROWID;",
                 error);
  // Opening reads little of the file, so a file that is no database often shows itself only at
  // these first statements.
  if (!ok) damaged = IsDamage(sqlite3_extended_errcode(_db));
  if (ok) {
    sqlite3_stmt* check = nullptr;
    ok = sqlite3_prepare_v2(_db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW;
    if (ok) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      // A sound database answers with the single row "ok"; otherwise the first row describes a
      // problem, which is enough to condemn the file.
      ok = text && std::string(text) == "ok";
      if (!ok) {
        error = std::string("integrity check: ") + (text ? text : "no answer");
        damaged = true;
      }
    } else {
      error = LastError();
      damaged = IsDamage(sqlite3_extended_errcode(_db));
    }
    sqlite3_finalize(check);
  }
  // A failure to prepare leaves damaged false, so the file stays where it is.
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

long SqliteWorldStore::CountRows() {
  sqlite3_stmt* count = nullptr;
  // Stays -1 when the count cannot be read, which keeps that apart from an empty table.
  long rows = -1;
  if (sqlite3_prepare_v2(_db, "SELECT count(*) FROM chunks;", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW)
    rows = long(sqlite3_column_int64(count, 0));
  sqlite3_finalize(count);
  return rows;
}

// SQLite reads a journal only up to its first damaged frame and then discards the rest, so a
// copy is the only way to keep the commits after it for someone to recover by hand.
void SqliteWorldStore::KeepRefusedJournal() {
  const std::filesystem::path wal = _file.string() + "-wal";
  if (!WalJournalCheck::DropsCommits(wal)) return;
  const std::filesystem::path copy = SetAsideName::For(_file, ".damaged").string() + "-wal";
  std::string bytes, error;
  // Read and Write share the error string, and Write is skipped after a failed Read, so the note
  // carries the reason of the step that failed.
  if (!AtomicFile::Read(wal, bytes, error) || !AtomicFile::Write(copy, bytes, error)) {
    _recoveryNote = wal.string() + " is damaged and SQLite drops the transactions after the damage; it could not be "
                    "copied aside (" + error + ")";
    return;
  }
  _recoveryNote = wal.string() + " is damaged and SQLite drops the transactions after the damage; a copy is kept as " +
                  copy.string();
}

// Needs the connection closed, as OpenAndCheck leaves it on failure. The database is renamed
// first; if that fails, nothing has moved and the caller gets an error instead of a new world.
bool SqliteWorldStore::SetAside(const std::string& reason, std::string& error) {
  const std::filesystem::path aside = SetAsideName::For(_file, ".damaged");
  std::error_code ec;
  std::filesystem::rename(_file, aside, ec);
  if (ec) {
    error = _file.string() + ": " + reason + "; cannot set it aside: " + ec.message();
    return false;
  }
  // The side files go along under matching names, so the new database does not start beside the
  // old one's journal. Either may be absent, so their errors are ignored.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::rename(_file.string() + suffix, aside.string() + suffix, ignored);
  }
  _recoveryNote = _file.string() + " was damaged (" + reason + "); kept as " + aside.string() +
                  " and a new world save was started";
  return true;
}

bool SqliteWorldStore::Open(const std::filesystem::path& file, std::string& error) {
  Close();
  _file = file;
  _recoveryNote.clear();
  _failure = WriteFailure::None;
  // Must run before the database is opened, since opening is what makes SQLite recover the journal
  // and drop the rest.
  KeepRefusedJournal();
  const bool journalKept = !_recoveryNote.empty();
  std::string firstError;
  bool damaged = false;
  if (OpenAndCheck(file, firstError, damaged)) {
    if (journalKept) _recoveryNote += "; " + std::to_string(CountRows()) + " rows were recovered";
    return true;
  }
  if (!damaged) {
    // A full disk, a read-only folder or a busy file says nothing about the world in it: it stays.
    error = file.string() + ": " + firstError + "; it is kept as it is and opened again at the next save";
    return false;
  }
  if (!SetAside(firstError, error)) return false;
  // The old file is out of the way by now, so this creates an empty database.
  if (!OpenAndCheck(file, error, damaged)) {
    error = file.string() + ": " + error;
    return false;
  }
  // Clears what the first attempt recorded, since the store works again.
  _failure = WriteFailure::None;
  return true;
}

// Retries with the path Open remembered, so a store whose opening failed for a passing reason
// recovers at the next call.
bool SqliteWorldStore::EnsureOpen(std::string& error) {
  if (_db) return true;
  if (_file.empty()) {
    _failure = WriteFailure::Other;
    error = "the world save is not open";
    return false;
  }
  // Filled but not acted on: a reopening never renames the file, only Open does.
  bool damaged = false;
  std::string reason;
  if (OpenAndCheck(_file, reason, damaged)) return true;
  error = "cannot open " + _file.string() + ": " + reason;
  return false;
}

bool SqliteWorldStore::BeginSave(std::string& error) {
  if (!EnsureOpen(error)) return false;
  // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
  // through the chunks.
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
  // SQLITE_STATIC makes no copy, so the blob must stay alive until the step below has run.
  sqlite3_bind_blob(_insert, 5, blob.data(), int(blob.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(_insert);
  // Resetting after a failed step keeps that step's error, so LastError can still report it.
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
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail. The
    // error text is already taken, and the rollback does not replace it.
    AbortSave();
    return false;
  }
  _inSave = false;
  return true;
}

void SqliteWorldStore::AbortSave() {
  if (!_inSave || !_db) return;
  std::string ignored;
  // The result is ignored because SQLite may have rolled back by itself, for example on a full
  // disk; the save is over either way.
  Exec("ROLLBACK;", ignored);
  _inSave = false;
}

// False with an empty error means no such chunk; false with a message means the read failed.
bool SqliteWorldStore::LoadChunk(Vector3Int c, int& formatVersion, std::vector<std::uint8_t>& blob,
                                 std::string& error) {
  error.clear();
  blob.clear();
  if (!EnsureOpen(error)) return false;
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
    // Copied before the reset, which invalidates the pointer. SQLite gives null for an empty blob,
    // so such a row counts as found with no bytes.
    if (data && size > 0) blob.assign(data, data + size);
    found = true;
  } else if (rc != SQLITE_DONE) {
    error = LastError();
  }
  // Ends the read; a statement left standing on its row would keep its read transaction open.
  sqlite3_reset(_select);
  return found;
}

// Inside a save the deletion belongs to that transaction, and AbortSave undoes it; otherwise it
// commits at once. Deleting a chunk that has no row also succeeds.
bool SqliteWorldStore::DeleteChunk(Vector3Int c, std::string& error) {
  if (!EnsureOpen(error)) return false;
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
  if (!EnsureOpen(error)) return out;
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(_db, "SELECT x, y, z FROM chunks;", -1, &list, nullptr) != SQLITE_OK) {
    error = LastError();
    return out;
  }
  int rc;
  while ((rc = sqlite3_step(list)) == SQLITE_ROW)
    out.push_back({sqlite3_column_int(list, 0), sqlite3_column_int(list, 1), sqlite3_column_int(list, 2)});
  // Chunks listed before a failure are still returned, so a caller has to look at error to know
  // whether the list is complete.
  if (rc != SQLITE_DONE) error = LastError();
  sqlite3_finalize(list);
  return out;
}

}  // namespace Stonemere
