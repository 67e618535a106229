#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/voxel/WorldStore.h"

namespace Stonemere {

// A world save kept in memory, beside the SQLite one: for tests, which look at what a save
// committed and make saves fail or stall when they choose. Safe to call from the save worker and
// the test's thread at once.
class MemoryWorldStore final : public WorldStore {
 public:
  struct Row {
    int FormatVersion = 0;
    std::vector<std::uint8_t> Blob;
  };

  bool BeginSave(std::string& error) override;
  bool SaveChunk(Vector3Int coord, int formatVersion, std::span<const std::uint8_t> blob, std::string& error) override;
  bool EndSave(std::string& error) override;
  void AbortSave() override;
  bool LoadChunk(Vector3Int coord, int& formatVersion, std::vector<std::uint8_t>& blob, std::string& error) override;
  bool DeleteChunk(Vector3Int coord, std::string& error) override;
  std::vector<Vector3Int> ListChunks(std::string& error) override;
  WriteFailure LastFailure() const override;

  // Saves begun from now on fail for this reason (None: they work again).
  void FailSaves(WriteFailure failure);
  // Saves begun from now on wait in BeginSave until ReleaseSaves.
  void HoldSaves();
  void ReleaseSaves();
  // Returns once a save is waiting in BeginSave.
  void WaitUntilASaveIsHeld();

  // What the finished saves hold, and how many finished.
  std::optional<Row> Committed(Vector3Int coord) const;
  int Commits() const;

 private:
  using Key = std::tuple<int, int, int>;
  static Key KeyOf(Vector3Int c) { return {c.x, c.y, c.z}; }

  mutable std::mutex _mutex;
  std::condition_variable _changed;
  std::map<Key, Row> _committed;
  std::map<Key, Row> _staged;
  bool _inSave = false;
  bool _holding = false;
  int _held = 0;
  int _commits = 0;
  WriteFailure _failSaves = WriteFailure::None;
  WriteFailure _failure = WriteFailure::None;
};

}  // namespace Stonemere
