#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "input/DualTouchController.h"
#include "input/InputController.h"
#include "input/Joystick.h"
#include "input/TouchJoystick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/voxel/VoxelWorld.h"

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

// One busy frame of the touch controls: a finger walking the joystick and a second one looking
// (each moving once), the flying climb button held, through the input layer, the touch
// controller's update with its targeting ray (into a world whose wall it hits 20 blocks away),
// the joystick's hand-over and the end-of-frame step.
static void BM_TouchFrameTwoFingersJoystickAndHeldButton(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Engine engine(std::make_unique<ManualClock>(1.0 / 60.0));
  InputSystem input{engine};
  input.SetScreenSize({1280.0f, 720.0f});
  Scene& scene = engine.Scenes().ActiveScene();
  VoxelWorld& world = scene.CreateObject("World").AddComponent<VoxelWorld>();
  std::string error;
  world.BlockTypes().LoadText(R"({"Blocks": [{"Name": "Stone"}]})", "bench blocks", error);
  world.GetOrCreateChunk({0, 0, 1});
  world.VoxelPlace({0.5, 0.5, 20.5}, world.BlockTypes().Find("Stone"), Color32{});
  GameObject& object = scene.CreateObject("Touch");
  object.SetActive(false);
  DualTouchController& touch = object.AddComponent<DualTouchController>();
  RectTransform& area = scene.CreateObject("Area").AddComponent<RectTransform>();
  GameObject& frame = scene.CreateObject("Joystick", &area.GetTransform());
  RectTransform& frameRect = frame.AddComponent<RectTransform>();
  Joystick& picture = frame.AddComponent<Joystick>();
  picture.Knob = &scene.CreateObject("Knob", &frameRect.GetTransform()).AddComponent<RectTransform>();
  GameObject& holder = scene.CreateObject("TouchJoystick");
  holder.SetActive(false);
  TouchJoystick& joystick = holder.AddComponent<TouchJoystick>();
  joystick._joystick = &picture;
  joystick._dualTouchController = &touch;
  holder.SetActive(true);
  touch._touchJoystick = &joystick;
  touch.SetWorld(&world);
  object.SetActive(true);
  touch.Init();
  touch.Update();  // the frame after Init is skipped
  touch.FlyUpward = true;  // what the held climb button keeps up
  input.QueueFingerDown(1, {150.0f, 600.0f});
  input.QueueFingerDown(2, {900.0f, 300.0f});
  input.ProcessEvents();
  touch.Update();
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f;
    const float wobble = t - 60.0f * std::floor(t / 60.0f);
    input.QueueFingerMove(1, {150.0f + wobble, 600.0f - wobble});
    input.QueueFingerMove(2, {900.0f + wobble, 300.0f});
    input.ProcessEvents();
    touch.Update();
    joystick.Update();
    touch.LateUpdate();
    benchmark::DoNotOptimize(touch.MoveInputAxis);
    benchmark::DoNotOptimize(touch.TargetVoxelHitInfo);
  }
  state.counters["looking"] = touch._toggleOne ? 1.0 : 0.0;
  state.counters["joystick"] = joystick.MovementFinger() ? 1.0 : 0.0;
  engine.Scenes().UnloadAll();
}
BENCHMARK(BM_TouchFrameTwoFingersJoystickAndHeldButton)->Unit(benchmark::kMicrosecond);
