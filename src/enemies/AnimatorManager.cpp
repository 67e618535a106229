/*
 * Starts named animations and, just before each play, sets root motion and the "isInteracting"
 * flag from the same argument, so the two agree; without an animator nothing happens.
 */
#include "enemies/AnimatorManager.h"

#include "platform/anim/Animator.h"

namespace Stonemere {

void AnimatorManager::PlayTargetAnimation(const std::string& targetAnim, bool isInteracting, bool /*canRotate*/) {
  if (!Animator) return;
  Animator->ApplyRootMotion = isInteracting;
  Animator->SetBool("isInteracting", isInteracting);
  Animator->Play(targetAnim);
}

void AnimatorManager::PlayTargetAnimationWithRootRotation(const std::string& targetAnim, bool isInteracting) {
  PlayTargetAnimation(targetAnim, isInteracting);
}

}  // namespace Stonemere
