/*
 * Steps the registered animators from one engine stage handler, which is added with the first
 * animator and removed with the last.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Stonemere {

void AnimationSystem::Add(Animator& animator) {
  if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
  if (!_hooked) {
    _hooked = true;
    _hookId = _engine.AddStageHandler(FrameStage::Animation, [this] { Advance(Time::DeltaTime()); });
  }
}

void AnimationSystem::Remove(Animator& animator) {
  std::erase(_animators, &animator);
  if (!_animators.empty() || !_hooked) return;
  _engine.RemoveStageHandler(_hookId);
  _hooked = false;
}

void AnimationSystem::Advance(float dt) {
  // A copy: event receivers may enable or disable animators.
  const std::vector<Animator*> animators = _animators;
  // An animator removed by an earlier one's event is skipped, since its pointer may be stale; one
  // added meanwhile waits for the next step.
  for (Animator* a : animators)
    if (std::find(_animators.begin(), _animators.end(), a) != _animators.end()) a->Advance(dt);
}

}  // namespace Stonemere
