#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/SaveResult.h"
#include "platform/engine/WriteFailure.h"
#include "platform/math/Vector3.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

class VoxelWorld;
class WorldStore;

// The world's side of the store chunks the player changed are kept in: which chunks it holds,
// loading one of them in place of generating it, and writing the changed ones, on the main
// thread or handed to the save worker. It reads the world's chunks and block types through the
// world it belongs to.
class WorldSaver {
 public:
  explicit WorldSaver(VoxelWorld& world);
  WorldSaver(const WorldSaver&) = delete;
  ~WorldSaver();  // the world waits for a save being written before it goes

  // The store (not owned); true when it holds a saved world (a new, empty one does not).
  bool SetStore(WorldStore* store);
  bool SetStore(std::unique_ptr<WorldStore> store);
  bool HasStore() const { return _store != nullptr; }

  // The saved chunk at a coordinate, decoded, or null when the store has none (or it cannot be
  // read: then it is generated again).
  std::unique_ptr<Chunk> LoadSavedChunk(Vector3Int coord);
  bool IsSaved(Vector3Int coord) const;
  // Saved chunks generated while the store could not be read: their changes are never saved.
  bool IsKept(Vector3Int coord) const;
  // A chunk leaves memory: a kept one loads from the store again next time.
  void Unloading(Vector3Int coord);

  bool SaveWorld(WriteFailure* failure);
  std::function<bool()> CaptureSave(WriteFailure* failure);
  std::optional<WriteFailure> TakeSaveResult();
  bool SaveInFlight() const { return _saveInFlight && !_saveInFlight->Done(); }
  // Takes in a save the worker has finished, if there is one.
  void ApplyFinishedSave();
  // The main thread needs the store while a save is being written (a scene unloads, a saved
  // chunk is asked for at once): it waits for that save, the only place it does.
  void WaitForSave();

 private:
  // The changed chunks as they are now, for a save; how it went, for the main thread.
  struct SaveSnapshot {
    std::vector<Chunk> Chunks;
    std::vector<std::string> TypeNames;
  };
  struct WrittenSave {
    WriteFailure Failure = WriteFailure::Other;
    std::vector<std::pair<Vector3Int, std::uint32_t>> Written;  // coordinate, revision
  };
  bool LearnSavedChunks(WriteFailure* failure);
  bool CaptureSnapshot(SaveSnapshot& snapshot, WriteFailure* failure);
  static WrittenSave WriteSnapshot(WorldStore& store, const SaveSnapshot& snapshot);
  void ApplyWritten(const WrittenSave& written);

  VoxelWorld& _world;
  WorldStore* _store = nullptr;
  std::unique_ptr<WorldStore> _ownedStore;
  std::unordered_set<std::uint64_t> _savedChunks;
  // False while the store could not list what it holds (it could not be opened at start).
  bool _savedChunksKnown = false;
  // Saved chunks that were generated instead of loaded because the store could not be read:
  // never written over, so the saved ones survive.
  std::unordered_set<std::uint64_t> _keptSavedChunks;
  std::shared_ptr<SaveResult<WrittenSave>> _saveInFlight;
  std::optional<WriteFailure> _saveResult;
};

}  // namespace Stonemere
