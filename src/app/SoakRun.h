#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "platform/math/Vector3d.h"

namespace Stonemere {

class Engine;
class InputSystem;
class Scene;
class VoxelWorld;

// The soak run (--soak SECONDS): plays the scene with random keyboard and mouse input (walk,
// fly, look, place, mine, open and close screens, tap their buttons, gain levels) and checks the
// invariants of the game's state once a second of game time, the balances every frame. Each
// broken invariant is logged as an error and counted.
// Memory is logged once a minute. The walker is kept within a short distance of where the
// world's first fill (every chunk in view loaded and meshed) found it, and the start figure is
// taken once the land kept around it has reached its size (a minute without more than a
// hundredth more chunks loaded), so the growth measures play, not loading. What is drawn swings the process's memory by tens of MB
// from one second to the next (an open screen, the GL driver's frame memory), so each minute
// also logs the lowest and highest of the figures checked every second, and the summary
// gives their growth over whole minutes too: one figure taken at one moment measures the
// screen more than the growth.
class SoakRun {
 public:
  // wallClock: the seconds count on the wall clock instead of in game time.
  SoakRun(Engine& engine, InputSystem& input, double seconds, std::uint32_t seed, bool wallClock = false);

  bool Finished() const { return Elapsed() >= _seconds; }
  int Violations() const { return _violations; }
  // Seconds played, checks made, broken invariants, and memory at start and end with the growth.
  std::string Summary() const;

 private:
  void Frame();
  void RandomInput();
  void TapScreenButton();
  // Now and then: a level gained, a shortage or a run-out, so the level-up popup and the coin
  // screens come up to be tapped.
  void OpenEconomyScreen();
  void Check();
  // Every frame, as any tap may change a balance.
  void CheckBalances();
  void NoteMemory(Scene& scene);
  void SampleResident();
  // Brings the character back to where the first fill found it when it has strayed too far.
  void KeepNearHome(VoxelWorld& world);
  void NoteFirstFill(const VoxelWorld& world);
  void NoteStart(const VoxelWorld& world);
  void Violation(const std::string& what);
  double Elapsed() const;
  static double ResidentMegabytes();

  Engine& _engine;
  InputSystem& _input;
  double _seconds;
  bool _wallClock;
  std::chrono::steady_clock::time_point _wallStart;
  std::mt19937 _random;
  double _nextCheck = 1.0;
  double _nextMemoryLog = 60.0;
  int _checks = 0;
  int _violations = 0;
  bool _balancesBroken = false;
  int _economyScreens = 0;
  bool _screensStarted = false;
  std::uint64_t _screensScene = 0;  // the scene (by switch count) _screensStarted is about
  double _filledAt = -1.0;
  double _firstFillMegabytes = 0.0;
  std::size_t _firstFillChunks = 0;
  bool _startTaken = false;
  double _startMegabytes = 0.0;
  double _endMegabytes = 0.0;
  std::size_t _startChunks = 0;
  std::size_t _landPeak = 0;  // chunks loaded when the land last grew by more than a hundredth
  double _landGrewAt = -1.0;
  // Resident figures checked since the last minute line, and the lowest and highest of the
  // first and the last whole minute after the start figure.
  double _minuteLow = 0.0, _minuteHigh = 0.0;
  double _startLowMegabytes = 0.0, _endLowMegabytes = 0.0;
  double _startHighMegabytes = 0.0, _endHighMegabytes = 0.0;
  bool _minuteStartedAfterStart = false;
  std::size_t _endChunks = 0;
  bool _hasHome = false;
  Vector3d _home{};
  int _homeReturns = 0;
};

}  // namespace Stonemere
