#pragma once
#include <cstdint>

#include "platform/ui/CanvasList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/UISprites.h"

namespace Stonemere {

class Component;
class Engine;

// The interface's place in the frame: pointer events before the scene's Update, tweens after
// LateUpdate. One per engine; the application makes it, tests make their own. It holds what the
// interface of its engine shares: the canvases, the event system, the tweens and the pictures
// made at run time.
class UIRuntime {
 public:
  explicit UIRuntime(Engine& engine);
  ~UIRuntime();
  UIRuntime(const UIRuntime&) = delete;
  UIRuntime& operator=(const UIRuntime&) = delete;

  EventSystem& Events() { return _events; }
  CanvasList& Canvases() { return _canvases; }
  TweenManager& Tweens() { return _tweens; }
  UISprites& Sprites() { return _sprites; }

 private:
  Engine& _engine;
  CanvasList _canvases;  // before the event system, which hit-tests them
  EventSystem _events;
  TweenManager _tweens;
  UISprites _sprites;
  std::uint64_t _eventStage = 0;
  std::uint64_t _tweenStage = 0;
};

// The interface runtime of the component's engine, or null (no engine, or none made for it).
UIRuntime* InterfaceOf(const Component& component);

}  // namespace Stonemere
