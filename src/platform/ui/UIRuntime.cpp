#include "platform/ui/UIRuntime.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Stonemere {

UIRuntime::UIRuntime(Engine& engine) : _engine(engine) {
  _eventStage = engine.AddStageHandler(FrameStage::UIEvents, [this] { _events.Process(); });
  _tweenStage = engine.AddStageHandler(FrameStage::Tweens, [this] {
    _tweens.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  });
}

UIRuntime::~UIRuntime() {
  _engine.RemoveStageHandler(_eventStage);
  _engine.RemoveStageHandler(_tweenStage);
}

}  // namespace Stonemere
