/*
 * Matches clip event names by exact text and passes them on to the animator handler; other names,
 * or a missing handler, do nothing.
 */
#include "player/AnimationEvent.h"

#include "player/AnimatorHandler.h"

namespace Stonemere {

void AnimationEvent::Hit() {
  if (_animatorHandler) _animatorHandler->EndHitVoxel();
}

void AnimationEvent::ResetHit() {
  if (_animatorHandler) _animatorHandler->ResetHit();
}

void AnimationEvent::OnAnimationEvent(const std::string& function) {
  if (function == "Hit")
    Hit();
  else if (function == "ResetHit")
    ResetHit();
}

}  // namespace Stonemere
