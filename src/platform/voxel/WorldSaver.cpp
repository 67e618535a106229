/*
 * Saving has three steps: capture the changed chunks, write them to the store, then record in the
 * world what was written. SaveWorld runs them in a row, while CaptureSave returns the middle step
 * as a function for a worker and a shared SaveResult carries the outcome back. _savedChunks holds
 * the chunks known to be in the store, and _keptSavedChunks marks live chunks that must not
 * overwrite their stored versions. Replacing the store, loading a chunk and SaveWorld first wait
 * for a save in flight, because it is using the store.
 */
#include "platform/voxel/WorldSaver.h"

#include "platform/engine/Log.h"
#include "platform/voxel/CellKey.h"
#include "platform/voxel/ChunkCodec.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/voxel/WorldStore.h"

namespace Stonemere {

WorldSaver::WorldSaver(VoxelWorld& world) : _world(world) {}

WorldSaver::~WorldSaver() = default;

bool WorldSaver::SetStore(std::unique_ptr<WorldStore> store) {
  WorldStore* raw = store.get();
  // The other overload releases the previously owned store before the new one is taken over.
  const bool saved = SetStore(raw);
  _ownedStore = std::move(store);
  return saved;
}

bool WorldSaver::SetStore(WorldStore* store) {
  // The save function holds a plain pointer to the store, so the old store may go only after that
  // save has finished.
  WaitForSave();
  // The wait may have just recorded a result, which belongs to the old store.
  _saveResult.reset();
  if (_ownedStore.get() != store) _ownedStore.reset();
  _store = store;
  _savedChunks.clear();
  _keptSavedChunks.clear();
  _savedChunksKnown = false;
  if (!store) return false;
  std::string error;
  for (Vector3Int c : store->ListChunks(error)) _savedChunks.insert(PackCell(c));
  if (!error.empty()) Log::Error("World save: cannot list the saved chunks: " + error);
  // An empty list without an error counts as known, as for a new world. After an error it stays
  // unknown and the next capture asks again.
  _savedChunksKnown = error.empty();
  return error.empty() && !_savedChunks.empty();
}

bool WorldSaver::IsSaved(Vector3Int coord) const { return _savedChunks.count(PackCell(coord)) != 0; }

bool WorldSaver::IsKept(Vector3Int coord) const { return _keptSavedChunks.count(PackCell(coord)) != 0; }

void WorldSaver::Unloading(Vector3Int coord) {
  const std::uint64_t key = PackCell(coord);
  // Once the generated chunk leaves the world, the stored version may be loaded in its place.
  if (_keptSavedChunks.erase(key)) _savedChunks.insert(key);
}

// A store that could not be read at start may open later; the chunks it holds that were
// generated in the meantime are not written over it.
bool WorldSaver::LearnSavedChunks(WriteFailure* failure) {
  std::string error;
  const std::vector<Vector3Int> saved = _store->ListChunks(error);
  if (!error.empty()) {
    if (failure) *failure = _store->LastFailure();
    Log::Error("World save: cannot read the saved chunks: " + error + "; nothing was saved");
    return false;
  }
  for (Vector3Int c : saved) {
    _savedChunks.insert(PackCell(c));
    // A chunk already live here was generated while its stored version was unknown, so
    // CaptureSnapshot will pass over it.
    if (_world.ChunkExists(c)) _keptSavedChunks.insert(PackCell(c));
  }
  if (!_keptSavedChunks.empty())
    Log::Warning("World save: " + std::to_string(_keptSavedChunks.size()) +
                 " saved chunks were generated while the save could not be read; the saved ones are kept, and "
                 "changes made to them since are not saved");
  _savedChunksKnown = true;
  return true;
}

// Returns null whenever the chunk has to be generated: no store, not saved, or not readable.
std::unique_ptr<Chunk> WorldSaver::LoadSavedChunk(Vector3Int coord) {
  if (!_store || !IsSaved(coord)) return nullptr;
  // Placed after the check above, so a chunk not known to be saved costs no wait.
  WaitForSave();
  int version = 0;
  std::vector<std::uint8_t> blob;
  std::string error;
  auto chunk = std::make_unique<Chunk>(coord);
  int unknown = 0;
  const std::string where = "World save: chunk (" + std::to_string(coord.x) + ", " + std::to_string(coord.y) + ", " +
                            std::to_string(coord.z) + ")";
  if (!_store->LoadChunk(coord, version, blob, error) ||
      !ChunkCodec::Decode(blob, version, _world.BlockTypes(), *chunk, error, &unknown)) {
    Log::Error(where + " cannot be read (" + (error.empty() ? std::string("missing") : error) +
               "); it is generated again");
    // Forgotten so that the next request does not try the unreadable data again. The regenerated
    // chunk is not marked as kept, so a later save may replace it.
    _savedChunks.erase(PackCell(coord));
    return nullptr;
  }
  if (unknown > 0) Log::Warning(where + " names " + std::to_string(unknown) + " block types this game no longer has; those cells are empty");
  // CaptureSnapshot passes over chunks without this flag, so a loaded chunk carries it from the
  // start.
  chunk->Modified = true;
  chunk->AboveSurface = true;
  return chunk;
}

bool WorldSaver::SaveWorld(WriteFailure* failure) {
  // Waiting also applies the earlier save's revisions, so chunks it has already written are not
  // captured again.
  WaitForSave();
  _saveResult.reset();  // this save's result is newer
  SaveSnapshot snapshot;
  if (!CaptureSnapshot(snapshot, failure)) return false;
  const WrittenSave written = WriteSnapshot(*_store, snapshot);
  ApplyWritten(written);
  if (failure) *failure = written.Failure;
  return written.Failure == WriteFailure::None;
}

// An empty function means there is nothing to run, and failure tells why. A returned function has
// to be run, because running it finishes the result WaitForSave waits for.
std::function<bool()> WorldSaver::CaptureSave(WriteFailure* failure) {
  ApplyFinishedSave();
  // Without the list of saved chunks the snapshot cannot leave them out, and the list comes from
  // the store, which is in use: the next save tries again.
  if (!_savedChunksKnown && SaveInFlight()) {
    if (failure) *failure = WriteFailure::Busy;
    return {};
  }
  // Shared pointers let std::function copy the lambda below without copying the chunks.
  auto snapshot = std::make_shared<SaveSnapshot>();
  if (!CaptureSnapshot(*snapshot, failure)) return {};
  auto result = std::make_shared<SaveResult<WrittenSave>>();
  _saveInFlight = result;
  return [store = _store, snapshot, result] {
    WrittenSave written = WriteSnapshot(*store, *snapshot);
    // Read before written is moved away.
    const bool saved = written.Failure == WriteFailure::None;
    result->Finish(std::move(written));
    return saved;
  };
}

// Hands over each result once; empty while a save is still running or when nothing new has
// finished.
std::optional<WriteFailure> WorldSaver::TakeSaveResult() {
  ApplyFinishedSave();
  return std::exchange(_saveResult, std::nullopt);
}

void WorldSaver::ApplyFinishedSave() {
  if (!_saveInFlight || !_saveInFlight->Done()) return;
  // Moving the pointer out leaves _saveInFlight null, so the same save is not applied twice.
  const std::shared_ptr<SaveResult<WrittenSave>> finished = std::move(_saveInFlight);
  ApplyWritten(finished->Value());
  _saveResult = finished->Value().Failure;
}

void WorldSaver::WaitForSave() {
  if (!_saveInFlight) return;
  _saveInFlight->Wait();
  ApplyFinishedSave();
}

bool WorldSaver::CaptureSnapshot(SaveSnapshot& snapshot, WriteFailure* failure) {
  // Set first so that every early return has a reason. It keeps this value on success too, so
  // callers must go by the return value.
  if (failure) *failure = WriteFailure::Other;
  if (!_store) {
    Log::Warning("World save: no world save is open; nothing was saved");
    return false;
  }
  if (!_savedChunksKnown && !LearnSavedChunks(failure)) return false;
  // Copied here so that the worker does not need the world's block types.
  snapshot.TypeNames = ChunkCodec::TypeNames(_world.BlockTypes());
  _world.ForEachChunk([&](const Chunk& chunk) {
    // A chunk at revision 7 last saved at 5 is taken; one saved at 7 is skipped.
    if (!chunk.Modified || chunk.SavedRevision == chunk.Revision || IsKept(chunk.Coord())) return;
    snapshot.Chunks.push_back(chunk);  // shares the voxels until the chunk is written to
  });
  return true;
}

// Runs on the save worker: touches only the snapshot and the store.
WorldSaver::WrittenSave WorldSaver::WriteSnapshot(WorldStore& store, const SaveSnapshot& snapshot) {
  WrittenSave written;
  std::string error;
  if (!store.BeginSave(error)) {
    written.Failure = store.LastFailure();
    Log::Error("World save: cannot start saving: " + error);
    return written;
  }
  for (const Chunk& chunk : snapshot.Chunks) {
    const std::vector<std::uint8_t> blob = ChunkCodec::Encode(chunk, snapshot.TypeNames);
    if (!store.SaveChunk(chunk.Coord(), ChunkCodec::FormatVersion, blob, error)) {
      // Read before AbortSave, so that the abort cannot replace the reason.
      written.Failure = store.LastFailure();
      store.AbortSave();
      Log::Error("World save: cannot write a chunk: " + error + "; the previous save is kept");
      return written;
    }
  }
  if (!store.EndSave(error)) {
    written.Failure = store.LastFailure();
    Log::Error("World save: cannot finish saving: " + error + "; the previous save is kept");
    return written;
  }
  written.Failure = WriteFailure::None;
  // Filled only after EndSave succeeds, so a save that fails partway marks no chunk as saved.
  written.Written.reserve(snapshot.Chunks.size());
  for (const Chunk& chunk : snapshot.Chunks) written.Written.emplace_back(chunk.Coord(), chunk.Revision);
  return written;
}

// A chunk changed again while its save was written keeps a newer revision and stays changed.
void WorldSaver::ApplyWritten(const WrittenSave& written) {
  for (const auto& [coord, revision] : written.Written) {
    // With a chunk captured at revision 7 and now at 9, this records 7 and the next save takes it
    // again. A chunk unloaded meanwhile has nothing to update but still counts as saved.
    if (Chunk* chunk = _world.GetChunk(coord)) chunk->SavedRevision = revision;
    _savedChunks.insert(PackCell(coord));
  }
}

}  // namespace Stonemere
