/*
 * Times saving and loading one large player record, then splits an auto-save into the part that
 * captures state and the part that writes it. Records and worlds are built before the timed loops,
 * with file syncing off while a BenchFolder lives. SaveSystem keeps its folder, key and sync
 * setting for the whole process, so a BenchFolder has to exist before the first save and outlive
 * the last. The two auto-save benchmarks run the same capture and write steps and differ only in
 * which one the timer covers.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "BenchWorld.h"
#include "data/SaveSystem.h"
#include "data/UserDataJson.h"
#include "platform/voxel/SqliteWorldStore.h"

using namespace Stonemere;
using namespace Stonemere::Bench;

namespace {
// A long-played record: 200 placed buildings with 2,000 cells still to build, 64 block kinds.
UserData LargeRecord() {
  // The fixed seed gives the same record on every call and every run, so sizes and times can be
  // compared.
  std::mt19937 random(1);
  UserData record;
  record.NameUser = "Builder";
  record.Gold = 123456.0f;
  record.Gem = 789.0f;
  record.Level = 42;
  for (int i = 0; i < 64; ++i) record.ItemDatas.push_back({i, "Block Kind " + std::to_string(i), 300 + i});
  for (int i = 0; i < 40; ++i) record.BuildingUnlocks.push_back({i, 2, 1, 1});
  for (int b = 0; b < 200; ++b) {
    UserData::AutoBuildingSaving placed;
    // The multiplied index scatters the buildings over -450 to 449: b = 25 gives 925 % 900 - 450 =
    // -425.
    placed.x = float(b * 37 % 900) - 450.0f;
    placed.y = 32.0f;
    placed.z = float(b * 53 % 900) - 450.0f;
    placed.Rotation = 90 * (b % 4);
    placed.Id = b % 40;
    for (int c = 0; c < 2000; ++c) placed.BitIndexRemaining.push_back(int(random() % 12000));
    for (int c = 0; c < 2; ++c) placed.BitWaiting.push_back(int(random() % 12000));
    record.AutoBuildingSavings.push_back(std::move(placed));
  }
  return record;
}

// The process id in the folder's name keeps two runs at once from deleting each other's files.
struct BenchFolder {
  BenchFolder() {
    path = std::filesystem::temp_directory_path() / ("stonemere-bench-save-" + std::to_string(::getpid()));
    SaveSystem::SetPersistentDataPath(path);
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    SaveSystem::SetSyncWrites(false);
  }
  ~BenchFolder() {
    SaveSystem::SetSyncWrites(true);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path;
};

// Writes the JSON once more just to measure it; callers do this after their timed loop.
std::size_t JsonSize(const UserData& record) {
  std::string text, error;
  UserDataJson::Write(record, text, error);
  return text.size();
}
}  // namespace

// Serialise, encrypt and write (fsync left out of the figure); bytes are JSON text bytes.
static void BM_SaveLargeRecord(benchmark::State& state) {
  BenchFolder folder;
  const UserData record = LargeRecord();
  for (auto _ : state)
    if (!SaveSystem::SaveData(record, "SaveData")) state.SkipWithError("save failed");
  state.SetBytesProcessed(std::int64_t(state.iterations() * JsonSize(record)));
  state.counters["json_bytes"] = double(JsonSize(record));
}
BENCHMARK(BM_SaveLargeRecord)->Unit(benchmark::kMillisecond);

// Read, decrypt, parse and rebuild the working lists.
static void BM_LoadLargeRecord(benchmark::State& state) {
  BenchFolder folder;
  const UserData record = LargeRecord();
  SaveSystem::SaveData(record, "SaveData");
  for (auto _ : state) {
    std::optional<UserData> loaded = SaveSystem::LoadData<UserData>("SaveData");
    if (!loaded) {
      state.SkipWithError("load failed");
      // SkipWithError does not leave the loop by itself, and using the empty optional below would
      // be undefined.
      break;
    }
    loaded->ListItemDatas = loaded->ItemDatas;
    loaded->ListBuildingUnlocks = loaded->BuildingUnlocks;
    loaded->ListAutoBuildingSavings = loaded->AutoBuildingSavings;
    benchmark::DoNotOptimize(loaded->ListAutoBuildingSavings.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * JsonSize(record)));
}
BENCHMARK(BM_LoadLargeRecord)->Unit(benchmark::kMillisecond);

namespace {
// An auto-save of a long-played game: the large record and 1,000 changed chunks in the world
// save, split into what the main thread does (the record's copy and the chunks' snapshot) and
// what the save worker does (the record's JSON, encryption and file; the chunks' encoding and
// the database's transaction; fsync left out as above).
struct AutoSave {
  AutoSave() {
    ChangeThousandChunks(World.World);
    store.Open(file, error);
    World.World.SetStore(&store);
  }
  ~AutoSave() {
    // The store is declared after the world and so destroyed before it; detaching it here keeps
    // the world from holding a dead pointer.
    World.World.SetStore(nullptr);
    store.Close();
    RemoveDatabase(file);
  }
  void ChangeEveryChunk() {
    // Puts each saved revision one behind the current one (7 gives 6), so the next capture sees
    // the chunk as changed without any voxel being edited. The visitor receives const chunks,
    // hence the cast.
    World.World.ForEachChunk([](const Chunk& c) { const_cast<Chunk&>(c).SavedRevision = c.Revision - 1; });
  }
  struct Captured {
    UserData RecordCopy;
    std::function<bool()> SaveWorld;
  };
  Captured Capture() { return {Record, World.World.CaptureSave()}; }
  bool Write(const Captured& captured) {
    // The record goes first, and a failure there skips the world. The function is tested before
    // the call because calling an empty one throws.
    const bool saved = SaveSystem::SaveData(captured.RecordCopy, "SaveData") && captured.SaveWorld && captured.SaveWorld();
    // Taken after success and failure alike, so no result is left over for the next iteration.
    World.World.TakeSaveResult();
    return saved;
  }

  // Declared first, so SaveSystem has its folder before the other members are built and until they
  // are destroyed.
  BenchFolder Folder;
  LoadedWorld World;
  UserData Record = LargeRecord();
  std::filesystem::path file = BenchDatabase();
  SqliteWorldStore store;
  std::string error;
};
}  // namespace

// Only Capture is timed; marking the chunks and writing them happen with the timer paused.
static void BM_AutoSaveMainThread(benchmark::State& state) {
  AutoSave save;
  for (auto _ : state) {
    state.PauseTiming();
    save.ChangeEveryChunk();
    state.ResumeTiming();
    AutoSave::Captured captured = save.Capture();
    state.PauseTiming();
    if (!save.Write(captured)) state.SkipWithError("save failed");
    // Emptied while paused, so freeing the record's copy is not charged to the main thread's
    // figure.
    captured = {};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoSaveMainThread)->Unit(benchmark::kMillisecond);

// The opposite split: the capture is paused and the timer covers Write alone.
static void BM_AutoSaveWorker(benchmark::State& state) {
  AutoSave save;
  for (auto _ : state) {
    state.PauseTiming();
    save.ChangeEveryChunk();
    AutoSave::Captured captured = save.Capture();
    state.ResumeTiming();
    if (!save.Write(captured)) state.SkipWithError("save failed");
    state.PauseTiming();
    captured = {};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoSaveWorker)->Unit(benchmark::kMillisecond);
