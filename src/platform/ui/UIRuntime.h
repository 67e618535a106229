#pragma once
#include <cstdint>

#include "platform/ui/EventSystem.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/UISprites.h"

namespace Stonemere {

class Component;
class Engine;

// The interface's place in the frame: pointer events before the scene's Update, tweens after
// LateUpdate. One per engine; the application makes it, tests make their own.
class UIRuntime {
 public:
  explicit UIRuntime(Engine& engine);
  ~UIRuntime();
  UIRuntime(const UIRuntime&) = delete;
  UIRuntime& operator=(const UIRuntime&) = delete;

  EventSystem& Events() { return _events; }
  TweenManager& Tweens() { return _tweens; }
  UISprites& Sprites() { return _sprites; }

 private:
  Engine& _engine;
  EventSystem _events;
  TweenManager _tweens;
  UISprites _sprites;
  std::uint64_t _eventStage = 0;
  std::uint64_t _tweenStage = 0;
};

// The interface runtime of the component's engine, or null (no engine, or none made for it).
UIRuntime* InterfaceOf(const Component& component);

}  // namespace Stonemere
