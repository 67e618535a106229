/*
 * Drives the game frame by frame: it reads the clock, runs the fixed steps that the elapsed time
 * has earned, then the component callbacks and stage handlers in a set order. Components come from
 * the registry's snapshot, sequences resume between the passes, and subsystems join in through
 * handlers kept per stage. Destruction and scene switches wait until the end of the frame, so
 * objects queued during a pass are still there for the rest of it.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace Stonemere {

namespace {
// Only to refuse a second engine; nothing looks the engine up through it.
Engine* g_current = nullptr;
}

Engine::Engine(std::unique_ptr<IClock> clock)
    : _clock(std::move(clock)),
      _physics(std::make_unique<PhysicsWorld>(*this)),
      _animation(std::make_unique<AnimationSystem>(*this)),
      _audio(std::make_unique<AudioSystem>()),
      _scenes(*this) {
  // A throw here skips the destructor, so g_current keeps pointing at the first engine.
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  g_current = this;
  Time::Reset();
}

Engine::~Engine() {
  // Sequences stop before the components that own them go, and the scenes unload while physics,
  // animation and audio still exist.
  _sequences.StopAll();
  _scenes.UnloadAll();
  _audio->CloseDeviceOutput();
  g_current = nullptr;
}

std::uint64_t Engine::AddStageHandler(FrameStage stage, StageHandler handler) {
  _stages.push_back({++_nextStageId, stage, std::move(handler)});
  return _nextStageId;
}

void Engine::RemoveStageHandler(std::uint64_t id) {
  std::erase_if(_stages, [id](const Stage& s) { return s.Id == id; });
}

void Engine::RunStage(FrameStage stage) {
  // Handlers are copied first, so one may add or remove handlers while it runs; one removed during
  // the pass still gets its call.
  std::vector<StageHandler> handlers;
  for (const Stage& s : _stages)
    if (s.Where == stage) handlers.push_back(s.Handler);
  for (auto& h : handlers) h();
}

template <class F>
void Engine::ForEachLiveComponent(F&& f) {
  // A copy: components added during the pass run from the next pass on.
  const std::vector<Component*> components = _registry.Snapshot();
  // Checked just before each call, so a component disabled or destroyed earlier in the pass is
  // skipped.
  for (Component* c : components)
    if (c->IsActiveAndEnabled()) f(*c);
}

void Engine::RunStarts() {
  ForEachLiveComponent([](Component& c) {
    if (c._started) return;
    c._started = true;
    c.Start();
  });
}

void Engine::RunFixedStep() {
  Time::_inFixedStep = true;
  RunStarts();
  ForEachLiveComponent([](Component& c) {
    if (c._started) c.FixedUpdate();
  });
  RunStage(FrameStage::PhysicsStep);
  Time::_inFixedStep = false;
  _sequences.ResumeAfterPhysics();
}

void Engine::RunFrame() {
  // Time.
  const double now = _clock->NowSeconds();
  // The first frame has no earlier reading to subtract, so it takes zero time.
  double unscaled = _firstFrame ? 0.0 : now - _lastClock;
  _lastClock = now;
  _firstFrame = false;
  unscaled = std::clamp(unscaled, 0.0, double(Time::MaximumDeltaTime));
  ++Time::_frameCount;
  Time::_unscaledDeltaTime = float(unscaled);
  Time::_deltaTime = float(unscaled * Time::_timeScale);
  Time::_unscaledTime += unscaled;

  // 1. Device events.
  RunStage(FrameStage::PlatformEvents);

  // 2. Fixed steps of 0.02 s: FixedUpdate, physics with contact reports, after-physics sequences.
  _fixedAccumulator += Time::_deltaTime;
  const double target = Time::_time + Time::_deltaTime;
  // With 0.02 s steps and an empty accumulator, a 0.05 s frame runs two steps and carries 0.01 s
  // over to the next frame. The small tolerance keeps rounding from delaying a step that is due.
  while (_fixedAccumulator >= Time::_fixedDeltaTime - 1e-9) {
    _fixedAccumulator -= Time::_fixedDeltaTime;
    Time::_fixedTime += Time::_fixedDeltaTime;
    RunFixedStep();
  }
  Time::_time = target;

  // 3. Input action callbacks and finger events; 4. interface events (clicks run here).
  RunStage(FrameStage::InputCallbacks);
  RunStage(FrameStage::UIEvents);

  // 5. Update by execution order; 6. sequences.
  RunStarts();
  ForEachLiveComponent([](Component& c) {
    // A component added during RunStarts is in this pass's list but has not started; it waits for
    // the next RunStarts.
    if (c._started) c.Update();
  });
  _sequences.ResumeFrameWaits();

  // 7. Animation; 8. LateUpdate by execution order; 9. tweens; 10. rendering.
  RunStage(FrameStage::Animation);
  ForEachLiveComponent([](Component& c) {
    if (c._started) c.LateUpdate();
  });
  RunStage(FrameStage::Tweens);
  RunStage(FrameStage::Render);

  // 11. Deferred destruction; 12. a pending scene switch.
  _scenes.PersistentScene().DestroyQueued();
  _scenes.ActiveScene().DestroyQueued();
  _scenes.ApplyPendingSwitch();
}

void Engine::SetApplicationPaused(bool paused) {
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationQuit() {
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace Stonemere
