#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/Time.h"
#include "platform/services/ServiceLinks.h"

namespace Stonemere {

class AnimationSystem;
class AudioSystem;
class ChunkRenderer;
class EventSystem;
class InputSystem;
class NavigationMesh;
class PhysicsWorld;
class Renderer;
class UIRuntime;

// The places in a frame where platform subsystems hook in (see Engine::RunFrame).
enum class FrameStage {
  PlatformEvents,  // window and device events into device state
  PhysicsStep,     // once per fixed step, after FixedUpdate: simulate and report contacts
  InputCallbacks,  // input action callbacks and finger events
  UIEvents,        // pointer hit tests and clicks
  Animation,       // animators: events and root motion
  Tweens,          // interface tweens
  Render,          // draw the frame
  Count
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<IClock> clock = std::make_unique<SteadyClock>());
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  SceneManager& Scenes() { return _scenes; }
  SequenceScheduler& Sequences() { return _sequences; }
  ComponentRegistry& Registry() { return _registry; }
  IClock& Clock() { return *_clock; }
  // The subsystems every scene of this engine shares; components reach them through their scene.
  PhysicsWorld& Physics() { return *_physics; }
  AnimationSystem& Animation() { return *_animation; }
  AudioSystem& Audio() { return *_audio; }
  // The renderer the application made for this engine; null in tests and tools that make none.
  Renderer* GetRenderer() const { return _renderer; }
  void SetRenderer(Renderer* renderer) { _renderer = renderer; }
  // The interface's event system, set by the interface runtime for its lifetime.
  EventSystem* GetEventSystem() const { return _eventSystem; }
  void SetEventSystem(EventSystem* events) { _eventSystem = events; }
  // The interface runtime (its tweens and sprites), set by it for its lifetime; null in tests
  // and tools that make none.
  UIRuntime* GetInterface() const { return _interface; }
  void SetInterface(UIRuntime* ui) { _interface = ui; }
  // The input system made for this engine, set for its lifetime; null in tests and tools that
  // make none.
  InputSystem* GetInput() const { return _input; }
  void SetInput(InputSystem* input) { _input = input; }
  // Held weakly by what may outlive the engine (the application ends its input system after
  // it), to tell whether the engine is still there.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }
  // The chunk renderer enabled last in this engine's scenes, set while it is enabled; voxel
  // models and icons borrow its textures and visuals.
  ChunkRenderer* GetChunkRenderer() const { return _chunkRenderer; }
  void SetChunkRenderer(ChunkRenderer* chunks) { _chunkRenderer = chunks; }
  // The navigation mesh enabled last in this engine's scenes, set while it is enabled; its
  // agents join its crowd.
  NavigationMesh* Navigation() const { return _navigation; }
  void SetNavigation(NavigationMesh* navigation) { _navigation = navigation; }
  // The outside services (preferences, ...) the application made; each link is null until set.
  ServiceLinks& Services() { return _services; }

  using StageHandler = std::function<void()>;
  std::uint64_t AddStageHandler(FrameStage stage, StageHandler handler);
  void RemoveStageHandler(std::uint64_t id);

  // One frame of the game, in the order every component can rely on.
  void RunFrame();
  void SetApplicationPaused(bool paused);
  // Tells every live component that the game ends; call once, after the last frame.
  void NotifyApplicationQuit();

  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

 private:
  void RunStage(FrameStage stage);
  void RunStarts();
  void RunFixedStep();
  template <class F>
  void ForEachLiveComponent(F&& f);

  std::unique_ptr<IClock> _clock;
  // Before the scenes, so the scenes' components can still leave them when the scenes unload.
  std::unique_ptr<PhysicsWorld> _physics;
  std::unique_ptr<AnimationSystem> _animation;
  std::unique_ptr<AudioSystem> _audio;
  Renderer* _renderer = nullptr;
  EventSystem* _eventSystem = nullptr;
  UIRuntime* _interface = nullptr;
  ChunkRenderer* _chunkRenderer = nullptr;
  NavigationMesh* _navigation = nullptr;
  InputSystem* _input = nullptr;
  ServiceLinks _services;
  std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
  ComponentRegistry _registry;
  SequenceScheduler _sequences;
  SceneManager _scenes;
  struct Stage {
    std::uint64_t Id;
    FrameStage Where;
    StageHandler Handler;
  };
  std::vector<Stage> _stages;
  std::uint64_t _nextStageId = 0;
  double _lastClock = 0.0;
  double _fixedAccumulator = 0.0;
  bool _firstFrame = true;
  bool _quitRequested = false;
};

}  // namespace Stonemere
