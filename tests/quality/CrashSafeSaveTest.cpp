// Saving survives being killed at any moment, and a full disk now and then: a child process saves
// the player record and the world in a loop and is killed with SIGKILL at a random time; what is on disk then must load
// to the state of the last save that finished or of the one that was interrupted, never to
// anything else. The child saves either on its main thread or, as the game does, on a save
// worker while its main thread goes on changing the world.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "building/AutoBuilding.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "building/TimedBuilding.h"
#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"
#include "platform/voxel/ChunkCodec.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "support/EngineTest.h"
#include "world/EarthTerrain.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {
namespace {

constexpr int Kills = 200;
constexpr const char* RecordName = "SaveData";
// Chunks high in the sky, far apart; every save changes one cell of each to the state's tint.
constexpr std::array<Vector3Int, 4> SavedChunks = {{{0, 12, 0}, {40, 12, -3}, {-7, 12, 25}, {3, 13, 3}}};
constexpr int CellInChunk = 5 * Chunk::Layer + 6 * Chunk::Size + 7;

// The record of save number `state`: big enough that writing it takes a while.
UserData RecordOfState(long state) {
  UserData record;
  record.NameUser = "state " + std::to_string(state);
  record.Gold = float(state);
  record.Level = int(state % 50) + 1;
  for (int b = 0; b < 20; ++b) {
    UserData::AutoBuildingSaving building;
    building.Id = b;
    building.x = float(state + b);
    for (int cell = 0; cell < 400; ++cell) building.BitIndexRemaining.push_back(int(state) * 7 + cell);
    record.AutoBuildingSavings.push_back(building);
  }
  return record;
}

Color32 TintOfState(long state) {
  return {std::uint8_t(state), std::uint8_t(state >> 8), std::uint8_t(state >> 16), 255};
}
long StateOfTint(Color32 tint) { return long(tint.r) | long(tint.g) << 8 | long(tint.b) << 16; }

// What the child said before it died: per file, the last save it began and the last it finished.
struct Progress {
  long Began = -1;
  long Finished = -1;
};
struct ChildReport {
  Progress Record, World;
};

// The states a file may hold after the kill; `last` is what it held before this child ran.
struct Allowed {
  long Before, After;
  static Allowed From(const Progress& p, long last) {
    return {p.Finished >= 0 ? p.Finished : last, p.Began >= 0 ? p.Began : last};
  }
  bool Has(long state) const { return state == Before || state == After; }
};

class CrashSafeSave : public Testing::EngineTest {
 protected:
  void SetUp() override {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    world = &Create("World").AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(WorldContentLoader::Load(*world, terrain, ContentFolder::Path(), error)) << error;
    // Writing a cell gives each chunk of sky storage of its own now, as a player's first edit
    // would; a child then spends its short life on saving (taking the storage costs most of a
    // millisecond per chunk under ThreadSanitizer, and kills come within 20 ms).
    for (const Vector3Int coord : SavedChunks) world->GetOrCreateChunk(coord).At(CellInChunk) = Voxel{};
    bricks = world->BlockTypes().Find("Bricks");
    ASSERT_GE(bricks, 0);
  }
  void TearDown() override {
    SaveSystem::ClearKey();
    EngineTest::TearDown();
  }
  std::filesystem::path WorldFile() const { return folder.Path() / "world.db"; }

  void PlaceState(long state) {
    for (const Vector3Int coord : SavedChunks) {
      const Vector3Int cell = Chunk(coord).Origin();
      const Vector3d position{cell.x + 7.5, cell.y + 5.5, cell.z + 6.5};
      world->VoxelPlace(position, bricks, TintOfState(state), 1.0f, 0, false, false);
    }
  }

  // Every seventh save meets a full disk: no file may grow past a few kilobytes. Such a save
  // fails, and only saves that succeeded are reported finished.
  static void SaveState(int report, long state, const std::function<bool()>& saveWorld) {
    const bool diskFull = state % 7 == 3;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = 4096;
    if (diskFull) setrlimit(RLIMIT_FSIZE, &limit);
    dprintf(report, "rb %ld\n", state);
    if (SaveSystem::SaveData(RecordOfState(state), RecordName)) dprintf(report, "re %ld\n", state);
    dprintf(report, "wb %ld\n", state);
    if (saveWorld()) dprintf(report, "we %ld\n", state);
    if (diskFull) setrlimit(RLIMIT_FSIZE, &unlimited);
  }

  [[noreturn]] void SaveForever(int report, long first, bool onWorker) {
    std::signal(SIGXFSZ, SIG_IGN);
    SqliteWorldStore store;
    std::string error;
    if (!store.Open(WorldFile(), error)) ::_exit(3);
    world->SetStore(&store);
    if (!onWorker)
      for (long state = first;; ++state) {
        PlaceState(state);
        SaveState(report, state, [this] { return world->SaveWorld(); });
      }
    // The main thread goes on changing the world while the worker writes, a change a
    // millisecond as frames would, and hands over the newest state once the save before it is
    // written.
    SaveWorker worker;
    for (long state = first;; ++state) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      PlaceState(state);
      world->TakeSaveResult();
      if (world->SaveInFlight()) continue;
      std::function<bool()> saveWorld = world->CaptureSave();
      if (!saveWorld) ::_exit(4);
      worker.Submit(0, [report, state, saveWorld] { SaveState(report, state, saveWorld); });
    }
  }

  static ChildReport ReadReport(int report) {
    ChildReport progress;
    FILE* in = fdopen(report, "r");
    char file = 0, kind = 0;
    long state = 0;
    while (std::fscanf(in, " %c%c %ld", &file, &kind, &state) == 3) {
      Progress& p = file == 'r' ? progress.Record : progress.World;
      (kind == 'b' ? p.Began : p.Finished) = state;
    }
    std::fclose(in);
    return progress;
  }

  // Starts a saving child, kills it after `delay`, and returns what it reported.
  ChildReport SaveAndKill(long first, std::chrono::microseconds delay, bool onWorker) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      SaveForever(pipeEnds[1], first, onWorker);
    }
    ::close(pipeEnds[1]);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child ended on its own";
    return ReadReport(pipeEnds[0]);
  }

  // The state the world save holds (-1 when it holds none of the chunks); fails on a mixed
  // or unreadable save.
  long WorldStateOnDisk(int kill) {
    SqliteWorldStore store;
    std::string error;
    EXPECT_TRUE(store.Open(WorldFile(), error)) << error;
    EXPECT_EQ(store.RecoveryNote(), "") << "kill " << kill;
    long found = -2;
    for (const Vector3Int coord : SavedChunks) {
      int version = 0;
      std::vector<std::uint8_t> blob;
      long state = -1;
      if (store.LoadChunk(coord, version, blob, error)) {
        Chunk chunk(coord);
        EXPECT_TRUE(ChunkCodec::Decode(blob, version, world->BlockTypes(), chunk, error)) << "kill " << kill << ": " << error;
        EXPECT_EQ(chunk.At(CellInChunk).Type, bricks) << "kill " << kill;
        state = StateOfTint(chunk.At(CellInChunk).Tint);
      } else {
        EXPECT_EQ(error, "") << "kill " << kill;
      }
      if (found != -2 && state != found) ADD_FAILURE() << "kill " << kill << ": the world save mixes states " << found << " and " << state;
      found = state;
    }
    return found;
  }

  // Kills saving children one after another and checks what each left on disk.
  void KillSavingChildren(bool onWorker);

  Testing::TempFolder folder{"crashsave"};
  EarthTerrain terrain;
  VoxelWorld* world = nullptr;
  int bricks = -1;
};

}  // namespace

void CrashSafeSave::KillSavingChildren(bool onWorker) {
  std::mt19937 random(std::random_device{}());
  // Kills come within 100 ms: a child under ThreadSanitizer on a busy machine (and one that saves
  // on a worker, which starts a thread first) can take tens of milliseconds before its first save
  // ends, and within 20 ms some runs killed every child before any world was written.
  std::uniform_int_distribution<int> delayMicroseconds(0, 100000);

  long lastRecord = -1, lastWorld = -1;
  int interrupted = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    const ChildReport report =
        SaveAndKill(std::max(lastRecord, lastWorld) + 1, std::chrono::microseconds(delayMicroseconds(random)), onWorker);
    interrupted += report.Record.Began > report.Record.Finished || report.World.Began > report.World.Finished;
    const Allowed record = Allowed::From(report.Record, lastRecord);
    const Allowed world = Allowed::From(report.World, lastWorld);

    LogCapture log;
    const auto loaded = SaveSystem::LoadData<UserData>(RecordName);
    if (loaded) {
      const long state = long(loaded->Gold);
      ASSERT_TRUE(record.Has(state)) << "kill " << kill << ": the record is state " << state << ", not "
                                     << record.Before << " or " << record.After;
      ASSERT_EQ(*loaded, RecordOfState(state)) << "kill " << kill << ": the record of state " << state << " is damaged";
      lastRecord = state;
    } else {
      ASSERT_TRUE(record.Has(-1)) << "kill " << kill << ": no record loads";
    }
    const long worldState = WorldStateOnDisk(kill);
    ASSERT_TRUE(world.Has(worldState)) << "kill " << kill << ": the world is state " << worldState << ", not "
                                       << world.Before << " or " << world.After;
    lastWorld = worldState;
    ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines().front().Text;
    if (HasFailure()) return;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    ++files;
  }
  std::printf("%d kills, %d inside a save; record at state %ld, world at state %ld; %d entries in the save folder\n",
              Kills, interrupted, lastRecord, lastWorld, files);
  // The test only means something if the kills landed inside saves and saving went on.
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(lastRecord, 0);
  EXPECT_GT(lastWorld, 0);
}

TEST_F(CrashSafeSave, EveryKillLeavesRecordAndWorldBeforeOrAfterTheInterruptedSave) { KillSavingChildren(false); }

TEST_F(CrashSafeSave, EveryKillDuringASaveOnTheSaveWorkerLeavesRecordAndWorldBeforeOrAfterIt) {
  KillSavingChildren(true);
}

// A timed completion or removal killed at any cell leaves a record and a world that agree: the
// completion is paid only once its building stands whole on disk (until then a restart runs it
// again), and a removal is on disk either not at all or whole, in the record and the world.
class CrashSafeBuilding : public CrashSafeSave {
 protected:
  static constexpr int Cells = 100;  // a 10 x 1 x 10 box of stone ghosts, high in the sky
  static constexpr int Reward = 20;
  static constexpr int KillsPerJob = 8;
  static constexpr int FramesPerSave = 30;  // the auto-save, more often than every 10 s
  static inline const Vector3 Origin{0.0f, 200.0f, 0.0f};

  void SetUp() override {
    CrashSafeSave::SetUp();
    ghost = world->BlockTypes().Find("Stone Trans");
    stone = world->BlockTypes().Find("Stone");
    Item item;
    item.TypeItem = TypeItem::Block;
    item.Name = item.voxelDefinition = "Stone";
    items.ItemDatas.push_back(item);
    auto model = std::make_shared<ModelTemplate>();
    model->sizeX = model->sizeZ = 10;
    model->sizeY = 1;
    for (int i = 0; i < Cells; ++i) model->Cells.push_back({i, ghost, "Stone Trans", {255, 255, 255, 255}});
    BuildingData building;
    building.AmountFree = 1;
    building.GoldReward = Reward;
    building.ModelDefinition = model;
    buildings.BuildingDatas.push_back(building);
    levels.LevelDatas.push_back({0, 100, 1, 10});
  }

  // The game's building objects on a data manager that saves on its worker, as the world scene's.
  void BuildSite() {
    GameObject& dataObject = Create("DataManager");
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_saveWorker = &dataObject.AddComponent<SaveWorker>();
    data->_itemFactory = &items;
    data->_buildingFactory = &buildings;
    data->_levelData = &levels;
    data->Environment = world;
    dataObject.SetActive(true);
    GameObject& playerObject = Create("Player");
    playerObject.SetActive(false);
    player = &playerObject.AddComponent<PlayerActions>();
    player->Environment = world;
    sites = &BuildingSites::AddTo(Create("Buildings"), *player, data);
    timed = sites->_timedBuilding;
  }

  // Places the building, starts its timed completion or removal and plays on, reporting each
  // frame how many cells the job has done (Cells and more once it is over and written).
  [[noreturn]] void BuildForever(int report, bool removal) {
    SqliteWorldStore store;
    std::string error;
    if (!store.Open(WorldFile(), error)) ::_exit(3);
    world->SetStore(&store);
    world->SetViewDistance(1);  // the terrain around the origin is not what this is about
    BuildSite();
    if (!sites->StartBuildingModel(Origin, 0, 0)) ::_exit(5);
    data->_saveWorker->WaitIdle();
    if (removal) player->BeginRemoveBuilding(0);
    else player->BeginBuilding(0);
    for (int frame = 1, after = 0;; ++frame) {
      // Frames a millisecond apart, as in a game, so that saves are not always in flight.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step();
      if (frame % FramesPerSave == 0) {
        data->SavePlayerData();
        data->SaveWorld();
      }
      // Once the job is over, what it handed to the save worker is written before it says so.
      if (!timed->Running() && after == 0) data->_saveWorker->WaitIdle();
      // While the job writes its end (the world, then the record) it reports nothing: a removal
      // killed between those two writes is the one state this does not cover.
      const int done = timed->Progress(0);
      dprintf(report, "%d\n", !timed->Running() ? Cells + ++after : done < Cells ? done : -1);
    }
  }

  // Kills the child once it reports `cells` cells done.
  void BuildAndKill(bool removal, int cells) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      BuildForever(pipeEnds[1], removal);
    }
    ::close(pipeEnds[1]);
    FILE* in = fdopen(pipeEnds[0], "r");
    int done = -1;
    while (done < cells && std::fscanf(in, "%d", &done) == 1) {}
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::fclose(in);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the building child ended on its own (" << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
  }

  // The block type of a cell as the world save holds it (0 for a cell never saved).
  int TypeOnDisk(SqliteWorldStore& store, Vector3Int cell) {
    const Vector3Int coord = VoxelWorld::ChunkCoordOfCell(cell);
    int version = 0;
    std::vector<std::uint8_t> blob;
    std::string error;
    if (!store.LoadChunk(coord, version, blob, error)) return 0;
    Chunk chunk(coord);
    EXPECT_TRUE(ChunkCodec::Decode(blob, version, world->BlockTypes(), chunk, error)) << error;
    return chunk.At(VoxelWorld::VoxelIndexOfCell(cell)).Type;
  }
  std::vector<int> CellsOnDisk() {
    SqliteWorldStore store;
    std::string error;
    EXPECT_TRUE(store.Open(WorldFile(), error)) << error;
    std::vector<int> types;
    for (int cell = 0; cell < Cells; ++cell)
      types.push_back(TypeOnDisk(store, {int(Origin.x) + cell % 10, int(Origin.y), int(Origin.z) + cell / 10}));
    return types;
  }
  static int Count(const std::vector<int>& types, int type) { return int(std::count(types.begin(), types.end(), type)); }

  ItemFactory items;
  BuildingFactory buildings;
  LevelData levels;
  DataManager* data = nullptr;
  PlayerActions* player = nullptr;
  BuildingSites* sites = nullptr;
  TimedBuilding* timed = nullptr;
  int ghost = -1, stone = -1;
};

TEST_F(CrashSafeBuilding, AKilledTimedCompletionIsPaidOnlyWithItsBuildingWholeOnDisk) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> cells(1, Cells + 20);
  int paid = 0;
  for (int kill = 0; kill < KillsPerJob; ++kill) {
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    BuildAndKill(false, kill == 0 ? Cells + 20 : cells(random));
    const auto record = SaveSystem::LoadData<UserData>(RecordName);
    ASSERT_TRUE(record) << "kill " << kill;
    ASSERT_EQ(record->AutoBuildingSavings.size(), 1u) << "kill " << kill;
    const UserData::AutoBuildingSaving& building = record->AutoBuildingSavings[0];
    const std::vector<int> types = CellsOnDisk();
    if (building.HasCompleteAutoBuilding) {
      ++paid;
      EXPECT_EQ(Count(types, stone), Cells) << "kill " << kill << ": a finished building with holes";
      EXPECT_EQ(record->Gold, float(Reward)) << "kill " << kill;
    } else {
      EXPECT_EQ(record->Gold, 0.0f) << "kill " << kill << ": paid before it was finished";
      if (Count(types, stone) > 0) {
        EXPECT_TRUE(building.HasActiveAutoBuilding) << "kill " << kill << ": no restart would finish it";
      }
    }
  }
  EXPECT_GT(paid, 0) << "the completion never got to its end";
}

TEST_F(CrashSafeBuilding, AKilledRemovalIsOnDiskNotAtAllOrWhole) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> cells(1, Cells - 1);
  for (int kill = 0; kill < KillsPerJob; ++kill) {
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    // The first child lives until its removal is over and written.
    BuildAndKill(true, kill == 0 ? Cells + 1 : cells(random));
    const auto record = SaveSystem::LoadData<UserData>(RecordName);
    ASSERT_TRUE(record) << "kill " << kill;
    const std::vector<int> types = CellsOnDisk();
    if (record->AutoBuildingSavings.empty()) {
      EXPECT_EQ(Count(types, 0), Cells) << "kill " << kill << ": the record forgot a building the world keeps";
      EXPECT_EQ(record->BuildingUnlocks[0].AmountFreeRemaining, 1) << "kill " << kill;
    } else {
      EXPECT_NE(kill, 0) << "the removal never got to its end";
      EXPECT_EQ(Count(types, ghost), 2) << "kill " << kill << ": a half-removed building";
      EXPECT_EQ(Count(types, 0), Cells - 2) << "kill " << kill;
    }
  }
}

}  // namespace Stonemere
