#include <benchmark/benchmark.h>

#include "input/InputController.h"
#include "platform/input/InputSystem.h"

using namespace Stonemere;

// One busy frame of desktop input through the whole action set: a key down and up, four
// mouse motions and a click.
static void BM_InputFrameThroughTheActionSet(benchmark::State& state) {
  InputSystem input;
  InputController controls{input};
  controls.Enable();
  int performed = 0;
  for (InputAction* action : controls.Actions())
    action->Performed.Add([&performed](const InputAction::CallbackContext&) { ++performed; });
  float x = 0.0f;
  for (auto _ : state) {
    input.QueueKey("w", true);
    for (int i = 0; i < 4; ++i) {
      x += 1.0f;
      input.QueueMouseMotion({x, 100.0f}, {1.0f, 0.0f});
    }
    input.QueueMouseButton("leftButton", true);
    input.ProcessEvents();
    input.QueueKey("w", false);
    input.QueueMouseButton("leftButton", false);
    input.ProcessEvents();
  }
  benchmark::DoNotOptimize(performed);
}
BENCHMARK(BM_InputFrameThroughTheActionSet);

// Reading the game's description and looking every action up, as each controller does once.
static void BM_InputControllerConstruction(benchmark::State& state) {
  InputSystem input;
  for (auto _ : state) {
    InputController controls{input};
    benchmark::DoNotOptimize(controls.asset.get());
  }
}
BENCHMARK(BM_InputControllerConstruction);
