#include "app/SoakRun.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

#include "data/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/ui/Button.h"
#include "platform/voxel/CharacterControllerBase.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelBlockPool.h"
#include "platform/voxel/VoxelWorld.h"
#include "ui/HouseAdOverlay.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {

namespace {
// The keys the game's controls use: walking, jumping and flying, the tool bar, the screens.
constexpr std::array<const char*, 22> Keys = {"w", "a", "s", "d", "space", "leftShift", "leftAlt", "b", "i",
                                              "escape", "c", "f", "m", "p", "q", "r", "f5", "1",
                                              "2", "3", "4", "5"};
constexpr std::array<const char*, 2> Buttons = {"leftButton", "rightButton"};
constexpr double MemoryLogSeconds = 60.0;
constexpr double Megabyte = 1024.0 * 1024.0;
// How far the walker may stray from where the world's first fill left it: beyond this it is
// brought back, so a long soak keeps playing one stretch of land and what memory it holds
// is the game's, not that of ever new landscape.
constexpr double HomeRadius = 24.0;
// The first fill loads the chunks in view; walking about then adds the ring the world keeps
// beyond them until it unloads, which takes minutes for a random walk to reach. The start
// figure waits until the loaded chunks have not grown by more than a hundredth for this long.
constexpr double SettleSeconds = 60.0;
constexpr std::size_t LandGrowthDivisor = 100;
}  // namespace

SoakRun::SoakRun(Engine& engine, InputSystem& input, double seconds, std::uint32_t seed, bool wallClock)
    : _engine(engine), _input(input), _seconds(seconds), _wallClock(wallClock), _wallStart(std::chrono::steady_clock::now()), _random(seed) {
  // Queued before the input system takes its events in the same frame.
  engine.AddStageHandler(FrameStage::PlatformEvents, [this] { Frame(); });
  Log::Info("Soak: " + std::to_string(int(seconds)) + " s " + (wallClock ? "on the wall clock" : "of game time") +
            " of random input, seed " + std::to_string(seed));
}

double SoakRun::Elapsed() const {
  if (!_wallClock) return Time::UnscaledTimeSinceStart();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
}

void SoakRun::Frame() {
  CheckBalances();
  RandomInput();
  if (Time::UnscaledTimeSinceStart() >= _nextCheck) {
    _nextCheck += 1.0;
    Check();
  }
  if (Elapsed() >= _nextMemoryLog) {
    _nextMemoryLog += MemoryLogSeconds;
    NoteMemory(_engine.Scenes().ActiveScene());
  }
}

void SoakRun::RandomInput() {
  std::uniform_int_distribution<int> percent(0, 99);
  // Keys are held for a while and let go, as a player does; screens open and close by their keys.
  if (percent(_random) < 20) {
    const char* key = Keys[std::uniform_int_distribution<std::size_t>(0, Keys.size() - 1)(_random)];
    _input.QueueKey(key, percent(_random) < 50);
  }
  if (percent(_random) < 60) {
    std::uniform_real_distribution<float> delta(-20.0f, 20.0f);
    std::uniform_real_distribution<float> x(0.0f, 1280.0f), y(0.0f, 720.0f);
    _input.QueueMouseMotion({x(_random), y(_random)}, {delta(_random), delta(_random)});
  }
  if (percent(_random) < 10) {
    const char* button = Buttons[std::uniform_int_distribution<std::size_t>(0, Buttons.size() - 1)(_random)];
    _input.QueueMouseButton(button, percent(_random) < 50);
  }
  if (percent(_random) < 3) _input.QueueMouseScroll({0.0f, percent(_random) < 50 ? 1.0f : -1.0f});
  if (percent(_random) < 2) TapScreenButton();
  if (std::uniform_int_distribution<int>(0, 999)(_random) < 5) OpenEconomyScreen();
}

// Random pointer input seldom lands on a dialog's small buttons; this taps one of the open
// screen's buttons now and then, so the shops and dialogs are played too.
void SoakRun::TapScreenButton() {
  // An advert is closed as soon as it may be, or later, before or after its reward, as a player
  // does (the screens' own buttons are tapped under it meanwhile).
  auto* advert = _engine.Scenes().PersistentScene().FindObjectOfType<HouseAdOverlay>();
  if (advert && advert->CloseButtonShowing() && std::uniform_int_distribution<int>(0, 1)(_random) == 0) {
    advert->Close();
    return;
  }
  const UIManager* screens = _engine.Scenes().ActiveScene().FindObjectOfType<UIManager>();
  if (!screens || !screens->Top()) return;
  std::vector<Button*> buttons = screens->Top()->GetGameObject().GetComponentsInChildren<Button>();
  std::erase_if(buttons, [](const Button* button) { return !button->Interactable(); });
  if (buttons.empty()) return;
  buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(_random)]->Press();
}

void SoakRun::OpenEconomyScreen() {
  const UIManager* screens = _engine.Scenes().ActiveScene().FindObjectOfType<UIManager>();
  // Over whatever is open: the game opens these over the shops and dialogs too.
  if (!screens || !screens->Top() || !DataManager::HasInstance()) return;
  DataManager& data = *DataManager::Instance();
  const std::vector<UserData::ItemData>& stock = data.UserData.ListItemDatas;
  ++_economyScreens;
  switch (std::uniform_int_distribution<int>(0, 2)(_random)) {
    case 0:
      data.AddExp(std::uniform_int_distribution<int>(50, 400)(_random));
      data.CheckLevel();
      break;
    case 1:
      data.ShowNotEnoughCoin(std::uniform_int_distribution<int>(0, 1)(_random) ? TypeCoin::Gold : TypeCoin::Gem,
                             FROM::_play_screen);
      break;
    default:
      if (!stock.empty()) data.ShowRunOutBlock(stock[std::uniform_int_distribution<std::size_t>(0, stock.size() - 1)(_random)].Id);
  }
}

void SoakRun::CheckBalances() {
  if (!DataManager::HasInstance()) return;
  const UserData& record = DataManager::Instance()->UserData;
  // Written so that a NaN balance fails too.
  const bool broken = !(record.Gold >= 0.0f) || !(record.Gem >= 0.0f);
  // Once for each time it breaks: a broken balance stays so for many frames.
  if (broken && !_balancesBroken)
    Violation("a balance is negative or not a number: gold " + std::to_string(record.Gold) + ", gems " +
              std::to_string(record.Gem));
  _balancesBroken = broken;
}

void SoakRun::SampleResident() {
  _endMegabytes = ResidentMegabytes();
  if (_minuteLow == 0.0 || _endMegabytes < _minuteLow) _minuteLow = _endMegabytes;
  _minuteHigh = std::max(_minuteHigh, _endMegabytes);
}

void SoakRun::NoteMemory(Scene& scene) {
  SampleResident();
  const VoxelWorld* world = scene.FindObjectOfType<VoxelWorld>();
  // mallinfo2 adds up every thread's heap.
  const struct mallinfo2 heap = mallinfo2();
  char line[400];
  std::snprintf(line, sizeof line,
                "Soak: %.0f s, %.1f MB resident (%.1f to %.1f over the minute), %.1f MB in use on the heap and %.1f MB "
                "free in it, %zu chunks loaded (%zu with voxel storage of their own, %zu spare blocks)",
                Elapsed(), _endMegabytes, _minuteLow, _minuteHigh, double(heap.uordblks) / Megabyte,
                double(heap.fordblks) / Megabyte, world ? world->ChunkCount() : std::size_t(0),
                VoxelBlockPool::BlocksInUse(), VoxelBlockPool::SpareBlocks());
  Log::Info(line);
  // Only whole minutes after the start figure count for the growth of a minute's figures.
  if (_startTaken && _minuteStartedAfterStart) {
    if (_startLowMegabytes == 0.0) {
      _startLowMegabytes = _minuteLow;
      _startHighMegabytes = _minuteHigh;
    }
    _endLowMegabytes = _minuteLow;
    _endHighMegabytes = _minuteHigh;
  }
  _minuteStartedAfterStart = _startTaken;
  _minuteLow = _minuteHigh = 0.0;
}

void SoakRun::Check() {
  ++_checks;
  SampleResident();
  Scene& scene = _engine.Scenes().ActiveScene();
  if (VoxelWorld* world = scene.FindObjectOfType<VoxelWorld>()) {
    _endChunks = world->ChunkCount();
    if (_filledAt < 0.0) {
      NoteFirstFill(*world);
    } else if (!_startTaken) {
      if (_endChunks > _landPeak + _landPeak / LandGrowthDivisor) {
        _landPeak = _endChunks;
        _landGrewAt = Elapsed();
      }
      if (Elapsed() >= _landGrewAt + SettleSeconds) NoteStart(*world);
    }
    KeepNearHome(*world);
  }
  if (const UIManager* screens = scene.FindObjectOfType<UIManager>()) {
    // The home screen comes 2 s after a scene starts; a screen opened before it may be closed
    // again and leave the stack empty for a moment, as the screen stack allows. From the home
    // screen on, the stack of that scene is never empty.
    if (_engine.Scenes().SwitchCount() != _screensScene) {
      _screensScene = _engine.Scenes().SwitchCount();
      _screensStarted = false;
    }
    for (const UIStack* screen : screens->Stack())
      if (screen && screen->ID() == 0) _screensStarted = true;
    if (_screensStarted && screens->Stack().empty()) Violation("the screen stack is empty");
  }
  if (DataManager::HasInstance()) {
    const UserData& record = DataManager::Instance()->UserData;
    for (const auto& stock : record.ListItemDatas)
      if (stock.Amount < 0) Violation("the stock of " + stock.Name + " is negative: " + std::to_string(stock.Amount));
    for (std::size_t b = 0; b < record.ListAutoBuildingSavings.size(); ++b) {
      const auto& building = record.ListAutoBuildingSavings[b];
      const std::set<std::int32_t> remaining(building.BitIndexRemaining.begin(), building.BitIndexRemaining.end());
      for (const std::int32_t cell : building.BitWaiting)
        if (remaining.contains(cell))
          Violation("building " + std::to_string(b) + " has cell " + std::to_string(cell) + " in both lists");
    }
  }
}

void SoakRun::NoteFirstFill(const VoxelWorld& world) {
  const ChunkRenderer* renderer = _engine.GetChunkRenderer();
  if (!world.initialized || !world.StreamingComplete() || (renderer && !renderer->Idle())) return;
  _filledAt = Elapsed();
  _firstFillMegabytes = _endMegabytes;
  _firstFillChunks = world.ChunkCount();
  _landPeak = _firstFillChunks;
  _landGrewAt = _filledAt;
  if (const auto* character = dynamic_cast<const CharacterControllerBase*>(world.CharacterController())) {
    _home = FloatingOrigin::SceneToWorld(character->GetTransform().Position());
    _hasHome = true;
  }
  char line[256];
  std::snprintf(line, sizeof line,
                "Soak: the world's first fill was done at %.0f s: %.1f MB resident, %.1f MB in use on the heap, %zu chunks "
                "loaded and meshed, %zu with voxel storage of their own",
                _filledAt, _firstFillMegabytes, double(mallinfo2().uordblks) / Megabyte, _firstFillChunks,
                VoxelBlockPool::BlocksInUse());
  Log::Info(line);
}

void SoakRun::NoteStart(const VoxelWorld& world) {
  _startTaken = true;
  _startMegabytes = _endMegabytes;
  _startChunks = world.ChunkCount();
  char line[320];
  std::snprintf(line, sizeof line,
                "Soak: memory at start %.1f MB resident, %.1f MB in use on the heap, at %.0f s, %.0f s after the first fill, "
                "once the land kept around the walker has reached its size (%zu chunks loaded, %zu with voxel storage "
                "of their own, no more than 1%% more in the last %.0f s)",
                _startMegabytes, double(mallinfo2().uordblks) / Megabyte, Elapsed(), Elapsed() - _filledAt, _startChunks,
                VoxelBlockPool::BlocksInUse(), SettleSeconds);
  Log::Info(line);
}

void SoakRun::KeepNearHome(VoxelWorld& world) {
  auto* character = dynamic_cast<CharacterControllerBase*>(world.CharacterController());
  if (!_hasHome || !character) return;
  const Vector3d at = FloatingOrigin::SceneToWorld(character->GetTransform().Position());
  const double dx = at.x - _home.x, dz = at.z - _home.z;
  if (dx * dx + dz * dz <= HomeRadius * HomeRadius) return;
  ++_homeReturns;
  character->MoveTo(FloatingOrigin::WorldToScene(_home));
  character->Unstuck(true);
}

void SoakRun::Violation(const std::string& what) {
  ++_violations;
  Log::Error("Soak: at " + std::to_string(int(Time::UnscaledTimeSinceStart())) + " s " + what);
}

double SoakRun::ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string SoakRun::Summary() const {
  char text[480];
  const int used = std::snprintf(text, sizeof text, "Soak: %.0f s played", Time::UnscaledTimeSinceStart());
  std::string out(text, std::size_t(std::max(0, used)));
  if (_wallClock) out += " in " + std::to_string(int(Elapsed())) + " s on the wall clock";
  std::snprintf(text, sizeof text,
                ", %d checks, %d broken invariants, %d returns to the start, %d times experience given or a shortage "
                "or run-out dialog opened; ",
                _checks, _violations, _homeReturns, _economyScreens);
  out += text;
  if (_filledAt < 0.0) {
    std::snprintf(text, sizeof text,
                  "memory %.1f MB at end, %zu chunks loaded (the world's first fill never finished: no start figure)",
                  _endMegabytes, _endChunks);
  } else if (!_startTaken) {
    std::snprintf(text, sizeof text,
                  "memory %.1f MB after the first fill (%zu chunks loaded), %.1f MB at end (%zu chunks loaded); the run "
                  "ended before the start figure, %.0f s after the land stopped growing",
                  _firstFillMegabytes, _firstFillChunks, _endMegabytes, _endChunks, SettleSeconds);
  } else {
    // The chunk counts show how much of a change is the world kept around the player.
    std::snprintf(text, sizeof text,
                  "memory %.1f MB after the first fill (%zu chunks loaded), %.1f MB at start (%zu chunks loaded), "
                  "%.1f MB at end (%zu chunks loaded), growth %+.1f%% from the start (%+.1f%% from the first fill)",
                  _firstFillMegabytes, _firstFillChunks, _startMegabytes, _startChunks, _endMegabytes, _endChunks,
                  (_endMegabytes / _startMegabytes - 1.0) * 100.0, (_endMegabytes / _firstFillMegabytes - 1.0) * 100.0);
    if (_endLowMegabytes > 0.0) {
      out += text;
      std::snprintf(text, sizeof text,
                    "; from the first whole minute after the start to the last, the lowest resident figure of the "
                    "minute %.1f to %.1f MB (%+.1f%%), the highest %.1f to %.1f MB (%+.1f%%)",
                    _startLowMegabytes, _endLowMegabytes, (_endLowMegabytes / _startLowMegabytes - 1.0) * 100.0,
                    _startHighMegabytes, _endHighMegabytes, (_endHighMegabytes / _startHighMegabytes - 1.0) * 100.0);
    }
  }
  return out + text;
}

}  // namespace Stonemere
