#include "app/SoakRun.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <set>

#include "data/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/voxel/VoxelWorld.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {
// The keys the game's controls use: walking, jumping and flying, the tool bar, the screens.
constexpr std::array<const char*, 22> Keys = {"w", "a", "s", "d", "space", "leftShift", "leftAlt", "b", "i",
                                              "escape", "c", "f", "m", "p", "q", "r", "f5", "1",
                                              "2", "3", "4", "5"};
constexpr std::array<const char*, 2> Buttons = {"leftButton", "rightButton"};
constexpr int StartMemoryCheck = 60;
}  // namespace

SoakRun::SoakRun(Engine& engine, InputSystem& input, double seconds, std::uint32_t seed)
    : _input(input), _seconds(seconds), _random(seed) {
  // Queued before the input system takes its events in the same frame.
  engine.AddStageHandler(FrameStage::PlatformEvents, [this] { Frame(); });
  Log::Info("Soak: " + std::to_string(int(seconds)) + " s of random input, seed " + std::to_string(seed));
}

bool SoakRun::Finished() const { return Time::UnscaledTimeSinceStart() >= _seconds; }

void SoakRun::Frame() {
  RandomInput();
  if (Time::UnscaledTimeSinceStart() >= _nextCheck) {
    _nextCheck += 1.0;
    Check();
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
}

void SoakRun::Check() {
  ++_checks;
  _endMegabytes = ResidentMegabytes();
  // The first minute loads the world around the start; growth is measured from there on.
  if (_checks == StartMemoryCheck) _startMegabytes = _endMegabytes;
  Scene& scene = Engine::Current().Scenes().ActiveScene();
  if (_checks % 60 == 0) {
    const VoxelWorld* world = scene.FindObjectOfType<VoxelWorld>();
    char line[128];
    std::snprintf(line, sizeof line, "Soak: %d s, %.1f MB resident, %.1f MB on the main heap, %zu chunks loaded",
                  _checks, _endMegabytes, double(mallinfo2().uordblks) / (1024.0 * 1024.0),
                  world ? world->ChunkCount() : std::size_t(0));
    Log::Info(line);
  }
  if (const UIManager* screens = scene.FindObjectOfType<UIManager>()) {
    if (!screens->Stack().empty()) _screensStarted = true;
    if (_screensStarted && screens->Stack().empty()) Violation("the screen stack is empty");
  }
  if (DataManager::HasInstance()) {
    const UserData& record = DataManager::Instance()->UserData;
    if (record.Gold < 0.0f) Violation("the gold balance is negative: " + std::to_string(record.Gold));
    if (record.Gem < 0.0f) Violation("the gem balance is negative: " + std::to_string(record.Gem));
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
  char text[256];
  const double growth = _startMegabytes > 0.0 ? (_endMegabytes / _startMegabytes - 1.0) * 100.0 : 0.0;
  std::snprintf(text, sizeof text,
                "Soak: %.0f s played, %d checks, %d broken invariants; memory %.1f MB at start, %.1f MB at end (%+.1f%%)",
                Time::UnscaledTimeSinceStart(), _checks, _violations, _startMegabytes, _endMegabytes, growth);
  return text;
}

}  // namespace Stonemere
