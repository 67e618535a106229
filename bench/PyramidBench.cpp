// The largest building of the catalog, the Pyramid, started and then finished by its timed
// completion: what the building code costs the main thread. The scene holds only a world without
// terrain, the data manager with its save worker and the building objects, so a frame's time is
// the building code's (and the world's own bookkeeping of the blocks it places).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "building/AutoBuilding.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "building/TimedBuilding.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/SaveSystem.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/voxel/MemoryWorldStore.h"
#include "platform/voxel/VoxelWorld.h"

using namespace Stonemere;

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

struct PyramidSite {
  PyramidSite() : clock(new ManualClock()), engine(std::unique_ptr<IClock>(clock)) {
    Log::SetEchoToStderr(false);
    folder = std::filesystem::temp_directory_path() / ("stonemere-bench-building-" + std::to_string(::getpid()));
    SaveSystem::SetPersistentDataPath(folder);
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    SaveSystem::SetSyncWrites(false);
    Scene& scene = engine.Scenes().ActiveScene();
    world = &scene.CreateObject("World").AddComponent<VoxelWorld>();
    std::string error;
    if (!world->BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error) ||
        !GameCatalogs::Load(ContentFolder::Path(), world->BlockTypes(), catalogs, error))
      Log::Error(error);
    world->SetStore(std::make_unique<MemoryWorldStore>());
    const auto& all = catalogs.Buildings.BuildingDatas;
    const auto pyramid = std::find_if(all.begin(), all.end(), [](const BuildingData& b) { return b.Name == "Pyramid"; });
    pyramidId = pyramid == all.end() ? -1 : pyramid->Id;

    GameObject& dataObject = scene.CreateObject("DataManager");
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_saveWorker = &dataObject.AddComponent<SaveWorker>();
    data->_itemFactory = &catalogs.Items;
    data->_buildingFactory = &catalogs.Buildings;
    data->_levelData = &catalogs.Levels;
    data->Environment = world;
    dataObject.SetActive(true);
    GameObject& playerObject = scene.CreateObject("Player");
    playerObject.SetActive(false);
    player = &playerObject.AddComponent<PlayerActions>();
    player->Environment = world;
    sites = &BuildingSites::AddTo(scene.CreateObject("Buildings"), *player, data);
    timed = sites->_timedBuilding;
  }
  ~PyramidSite() {
    engine.Scenes().UnloadAll();
    SaveSystem::SetSyncWrites(true);
    std::filesystem::remove_all(folder);
  }
  // One frame; returns its wall-clock seconds.
  double Frame() {
    clock->Advance(FrameSeconds);
    const auto start = std::chrono::steady_clock::now();
    engine.RunFrame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  std::filesystem::path folder;
  ManualClock* clock;
  Engine engine;
  GameCatalogs catalogs;
  VoxelWorld* world = nullptr;
  DataManager* data = nullptr;
  PlayerActions* player = nullptr;
  BuildingSites* sites = nullptr;
  TimedBuilding* timed = nullptr;
  int pyramidId = -1;
};

}  // namespace

// Starting the Pyramid (12,293 cells): the builder's first cells, the record with the building
// handed to the save worker with the world, the first ghosts laid.
static void BM_PyramidStart(benchmark::State& state) {
  PyramidSite site;
  if (site.pyramidId < 0) state.SkipWithError("no Pyramid in the catalog");
  for (auto _ : state) {
    if (!site.sites->StartBuildingModel({0.0f, 100.0f, 0.0f}, 90, site.pyramidId)) state.SkipWithError("not started");
    state.PauseTiming();
    site.data->_saveWorker->WaitIdle();
    site.data->UserData.ListAutoBuildingSavings.clear();
    site.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PyramidStart)->Unit(benchmark::kMillisecond);

// The Pyramid's timed completion from its first cell to its rewards, frame by frame at 60 frames
// a second of game time (10 minutes of it): the slowest frame and the mean.
static void BM_PyramidTimedCompletion(benchmark::State& state) {
  PyramidSite site;
  if (site.pyramidId < 0) state.SkipWithError("no Pyramid in the catalog");
  double worst = 0.0, total = 0.0;
  int frames = 0;
  for (auto _ : state) {
    if (!site.sites->StartBuildingModel({0.0f, 100.0f, 0.0f}, 0, site.pyramidId)) state.SkipWithError("not started");
    site.player->BeginBuilding(0);
    while (site.timed->Running()) {
      const double seconds = site.Frame();
      worst = std::max(worst, seconds);
      total += seconds;
      ++frames;
    }
    if (!site.data->UserData.ListAutoBuildingSavings[0].HasCompleteAutoBuilding) state.SkipWithError("not finished");
  }
  state.counters["worst_frame_ms"] = worst * 1e3;
  state.counters["mean_frame_us"] = frames ? total / frames * 1e6 : 0.0;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_PyramidTimedCompletion)->Unit(benchmark::kMillisecond)->Iterations(1);
