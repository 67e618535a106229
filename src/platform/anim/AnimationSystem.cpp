#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Stonemere {

AnimationSystem& AnimationSystem::Instance() {
  static AnimationSystem system;
  return system;
}

void AnimationSystem::Add(Animator& animator) {
  if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
  if (!_hookedEngine && Engine::Exists()) {
    _hookedEngine = &Engine::Current();
    _hookId = Engine::Current().AddStageHandler(FrameStage::Animation, [this] { Advance(Time::DeltaTime()); });
  }
}

void AnimationSystem::Remove(Animator& animator) {
  std::erase(_animators, &animator);
  if (!_animators.empty() || !_hookedEngine) return;
  if (Engine::Exists() && &Engine::Current() == _hookedEngine) Engine::Current().RemoveStageHandler(_hookId);
  _hookedEngine = nullptr;
}

void AnimationSystem::Advance(float dt) {
  // A copy: event receivers may enable or disable animators.
  const std::vector<Animator*> animators = _animators;
  for (Animator* a : animators)
    if (std::find(_animators.begin(), _animators.end(), a) != _animators.end()) a->Advance(dt);
}

}  // namespace Stonemere
