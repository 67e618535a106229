#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class Animator;

// A character model's animator and the plays its behaviour asks for.
class AnimatorManager : public Component {
 public:
  Stonemere::Animator* Animator = nullptr;

  // Plays an animation state now; an interacting one locks the character until the model's
  // controller clears "isInteracting" again. Root motion is on exactly while interacting.
  void PlayTargetAnimation(const std::string& targetAnim, bool isInteracting, bool canRotate = false);
  void PlayTargetAnimationWithRootRotation(const std::string& targetAnim, bool isInteracting);
};

}  // namespace Stonemere
