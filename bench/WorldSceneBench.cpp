#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "InterfaceContext.h"
#include "app/SceneBuilders.h"
#include "building/BuildingPreview.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/SaveKey.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "input/InputControllerBase.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRuntime.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/VoxelWorld.h"
#include "ui/BuildingShop.h"
#include "ui/UIManager.h"

using namespace Stonemere;

namespace {

// The whole World scene, headless with a fixed clock, as a player sees it once the home screen
// is up: what a screen costs to open is measured in the scene it opens in.
class WorldSceneRun {
 public:
  WorldSceneRun() : _clock(new ManualClock()), _engine(std::unique_ptr<IClock>(_clock)), _ui(_engine), _input(_engine) {
    Log::SetEchoToStderr(false);
    Bench::StartInterfaceContext(1280.0f, 720.0f);
    Screen::SetSize(1280.0f, 720.0f);
    _input.SetScreenSize({1280.0f, 720.0f});
    SaveSystem::SetPersistentDataPath(_folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    LoadCatalogs();
    UserData record;
    record.NameUser = "Bench";
    record.Level = 10;  // every card open, none locked
    SaveSystem::SaveData(record, DataManager::SaveFileName);
    Scene& scene = _engine.Scenes().ActiveScene();
    BuildWorldScene(scene);
    _world = scene.FindObjectOfType<VoxelWorld>();
    _world->SetViewDistance(2);
    for (int i = 0; i < 3000 && !(PlayerActions::Instance() && PlayerActions::Instance()->Enabled() && _world->initialized); ++i) {
      Step();
      _world->Generation().WaitUntilIdle();
    }
    for (int i = 0; i < 180; ++i) Step();  // the home screen comes up 2 s after the world is ready
    _manager = scene.FindObjectOfType<UIManager>();
    _shop = scene.FindObjectOfType<BuildingShop>(true);
  }
  ~WorldSceneRun() {
    _engine.Scenes().UnloadAll();
    SaveSystem::ClearKey();
    Log::SetEchoToStderr(true);
  }
  void Step() {
    _clock->Advance(1.0 / 60.0);
    _engine.RunFrame();
  }
  bool Ready() const { return _manager && _shop && PlayerActions::Instance(); }
  UIManager& Manager() { return *_manager; }
  BuildingShop& Shop() { return *_shop; }
  PlayerActions& Player() { return *PlayerActions::Instance(); }

 private:
  static void LoadCatalogs() {
    if (GameCatalogs::Shared()) return;
    BlockTypeList types;
    auto catalogs = std::make_unique<GameCatalogs>();
    std::string error;
    if (!types.LoadFile(ContentFolder::File("blocks.json"), error) ||
        !GameCatalogs::Load(ContentFolder::Path(), types, *catalogs, error))
      return;
    GameCatalogs::SetShared(std::move(catalogs));
  }

  Testing::TempFolder _folder{"worldscene-bench"};
  ManualClock* _clock;
  Engine _engine;
  UIRuntime _ui;
  InputSystem _input;
  VoxelWorld* _world = nullptr;
  UIManager* _manager = nullptr;
  BuildingShop* _shop = nullptr;
};

}  // namespace

// Opening the building shop over the play screen with every catalog building on its cards, and
// the frame that lays it out: what B costs in the frame it is pressed.
static void BM_OpenBuildingShop(benchmark::State& state) {
  WorldSceneRun run;
  if (!run.Ready()) {
    state.SkipWithError("the World scene did not come up");
    return;
  }
  for (auto _ : state) {
    run.Manager().PushUIToStack(run.Shop().ID());
    run.Step();
    state.PauseTiming();
    if (run.Manager().Top() != &run.Shop()) {
      state.SkipWithError("the shop did not open");
      break;
    }
    run.Manager().GoBack();
    run.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenBuildingShop)->Unit(benchmark::kMillisecond)->Iterations(40);

// A tap in the placement preview: the copy re-anchored at the tapped cell within the frame.
static void BM_PreviewFollowsATap(benchmark::State& state) {
  WorldSceneRun run;
  if (!run.Ready()) {
    state.SkipWithError("the World scene did not come up");
    return;
  }
  run.Manager().PushUIToStack(run.Shop().ID());
  run.Step();
  run.Player()._buildingPreview->_buildingShop = &run.Shop();
  run.Player().ChangeModeCameraPreviewBuilding();
  run.Step();
  BuildingPreview& preview = *run.Player()._buildingPreview;
  if (!preview.Active()) {
    state.SkipWithError("the preview did not open");
    return;
  }
  VoxelHit& target = run.Player().Input()->TargetVoxelHitInfo;
  target.VoxelIndex = 0;
  target.Type = nullptr;
  double x = 0.0;
  for (auto _ : state) {
    x = x > 20.0 ? 0.0 : x + 1.0;
    target.VoxelCenter = {x + 0.5, 20.5, 3.5};
    preview.ModelBuildPreviewUpdate(true);
    benchmark::DoNotOptimize(preview.Anchor());
  }
}
BENCHMARK(BM_PreviewFollowsATap)->Unit(benchmark::kMicrosecond);
