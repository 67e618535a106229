#include "platform/ui/UIRuntime.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace Stonemere {

UIRuntime::UIRuntime(Engine& engine) : _engine(engine), _events(_canvases) {
  engine.SetEventSystem(&_events);
  engine.SetInterface(this);
  _eventStage = engine.AddStageHandler(FrameStage::UIEvents, [this] { _events.Process(); });
  // Tweens move elements; the layout pass after them places everything for drawing and for
  // whatever reads positions before the next frame's events.
  _tweenStage = engine.AddStageHandler(FrameStage::Tweens, [this] {
    _tweens.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    for (Canvas* canvas : _canvases.Active()) canvas->UpdateLayout();
  });
}

UIRuntime* InterfaceOf(const Component& component) {
  const Engine* engine = component.GetEngine();
  return engine ? engine->GetInterface() : nullptr;
}

UIRuntime::~UIRuntime() {
  _engine.RemoveStageHandler(_eventStage);
  _engine.RemoveStageHandler(_tweenStage);
  if (_engine.GetEventSystem() == &_events) _engine.SetEventSystem(nullptr);
  // Elements destroyed after this find no tweens to stop.
  if (_engine.GetInterface() == this) _engine.SetInterface(nullptr);
}

}  // namespace Stonemere
