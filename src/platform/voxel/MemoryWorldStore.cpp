/*
 * Keeps chunk rows in two maps: SaveChunk fills the staged one between BeginSave and EndSave, and
 * EndSave moves it into the committed one, the only one that reads look at. One mutex guards all
 * state. The condition variable serves both directions: BeginSave announces that it is waiting,
 * and ReleaseSaves lets it go on.
 */
#include "platform/voxel/MemoryWorldStore.h"

#include "platform/engine/WriteFailure.h"

namespace Stonemere {

bool MemoryWorldStore::BeginSave(std::string& error) {
  std::unique_lock lock(_mutex);
  // Counted before the wait so that WaitUntilASaveIsHeld can see it. With no hold set, the lock is
  // never let go in between and the count goes unnoticed.
  ++_held;
  _changed.notify_all();
  _changed.wait(lock, [this] { return !_holding; });
  --_held;
  // Checked after the wait, so a FailSaves made while this save is held still applies to it.
  if (_failSaves != WriteFailure::None) {
    _failure = _failSaves;
    error = "saves fail on purpose";
    return false;
  }
  _inSave = true;
  _staged.clear();
  return true;
}

bool MemoryWorldStore::SaveChunk(Vector3Int coord, int formatVersion, std::span<const std::uint8_t> blob,
                                 std::string& error) {
  std::lock_guard lock(_mutex);
  if (!_inSave) {
    _failure = WriteFailure::Other;
    error = "no save in progress";
    return false;
  }
  _staged[KeyOf(coord)] = Row{formatVersion, std::vector<std::uint8_t>(blob.begin(), blob.end())};
  return true;
}

bool MemoryWorldStore::EndSave(std::string& error) {
  std::lock_guard lock(_mutex);
  if (!_inSave) {
    _failure = WriteFailure::Other;
    error = "no save in progress";
    return false;
  }
  // Committed chunks that this save did not stage keep their rows.
  for (auto& [key, row] : _staged) _committed[key] = std::move(row);
  _staged.clear();
  _inSave = false;
  ++_commits;
  _failure = WriteFailure::None;
  return true;
}

void MemoryWorldStore::AbortSave() {
  std::lock_guard lock(_mutex);
  _staged.clear();
  _inSave = false;
}

bool MemoryWorldStore::LoadChunk(Vector3Int coord, int& formatVersion, std::vector<std::uint8_t>& blob,
                                 std::string& error) {
  std::lock_guard lock(_mutex);
  error.clear();
  blob.clear();
  const auto it = _committed.find(KeyOf(coord));
  // False with an empty error means the chunk was never saved, not that reading failed.
  if (it == _committed.end()) return false;
  formatVersion = it->second.FormatVersion;
  blob = it->second.Blob;
  return true;
}

bool MemoryWorldStore::DeleteChunk(Vector3Int coord, std::string& /*error*/) {
  std::lock_guard lock(_mutex);
  // Takes effect at once, outside any save; a row already staged for the chunk still arrives at
  // EndSave.
  _committed.erase(KeyOf(coord));
  return true;
}

std::vector<Vector3Int> MemoryWorldStore::ListChunks(std::string& error) {
  std::lock_guard lock(_mutex);
  error.clear();
  std::vector<Vector3Int> out;
  for (const auto& [key, row] : _committed) out.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key)});
  return out;
}

WriteFailure MemoryWorldStore::LastFailure() const {
  std::lock_guard lock(_mutex);
  return _failure;
}

void MemoryWorldStore::FailSaves(WriteFailure failure) {
  std::lock_guard lock(_mutex);
  _failSaves = failure;
}

void MemoryWorldStore::HoldSaves() {
  std::lock_guard lock(_mutex);
  _holding = true;
}

void MemoryWorldStore::ReleaseSaves() {
  {
    std::lock_guard lock(_mutex);
    _holding = false;
  }
  // Notified after unlocking, so the woken save need not wait for this thread's lock.
  _changed.notify_all();
}

void MemoryWorldStore::WaitUntilASaveIsHeld() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [this] { return _held > 0; });
}

std::optional<MemoryWorldStore::Row> MemoryWorldStore::Committed(Vector3Int coord) const {
  std::lock_guard lock(_mutex);
  const auto it = _committed.find(KeyOf(coord));
  if (it == _committed.end()) return std::nullopt;
  return it->second;
}

int MemoryWorldStore::Commits() const {
  std::lock_guard lock(_mutex);
  return _commits;
}

}  // namespace Stonemere
