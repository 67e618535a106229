#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace Stonemere {

class Engine;
class InputSystem;

// The soak run (--soak SECONDS): plays the scene with random keyboard and mouse input (walk,
// fly, look, place, mine, open and close screens) and checks the invariants of the game's state
// once a second of game time. Each broken invariant is logged as an error and counted.
class SoakRun {
 public:
  SoakRun(Engine& engine, InputSystem& input, double seconds, std::uint32_t seed);

  bool Finished() const;
  int Violations() const { return _violations; }
  // Seconds played, checks made, broken invariants, and memory at start and end.
  std::string Summary() const;

 private:
  void Frame();
  void RandomInput();
  void Check();
  void Violation(const std::string& what);
  static double ResidentMegabytes();

  InputSystem& _input;
  double _seconds;
  std::mt19937 _random;
  double _nextCheck = 1.0;
  int _checks = 0;
  int _violations = 0;
  bool _screensStarted = false;
  double _startMegabytes = 0.0;
  double _endMegabytes = 0.0;
};

}  // namespace Stonemere
