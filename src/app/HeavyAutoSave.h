#pragma once
#include <cstddef>

namespace Stonemere {

class DataManager;
class Engine;
class VoxelWorld;

// The developer load for measuring auto-saves (--heavy-auto-save): before every auto-save the
// world has a block rewritten (the same block again, so nothing looks different) in each of
// 1,000 chunks and the player record is grown to about 2 MB of JSON with placed buildings far
// away, so each save hands that much to the save worker. The load is made once no save is
// being written, so its own frames are not counted as the save's; the frame report marks the
// saving frames.
class HeavyAutoSave {
 public:
  static constexpr int ChangedChunks = 1000;
  static constexpr std::size_t RecordBytes = 2'000'000;

  explicit HeavyAutoSave(Engine& engine);
  // Once the first load is made: the saves before it (while the world starts) are not measured.
  bool LoadMade() const { return _made; }

 private:
  void Frame();
  static int ChangeChunks(VoxelWorld& world);
  static std::size_t GrowRecord(DataManager& data);

  bool _loaded = false;
  bool _made = false;
};

}  // namespace Stonemere
