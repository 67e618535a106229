#pragma once
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/engine/Component.h"

namespace Stonemere {

class AnimatorHandler;

// On an animated player model: its clips' events land here and reach the player.
class AnimationEvent : public Component, public AnimationEventReceiver {
 public:
  AnimatorHandler* _animatorHandler = nullptr;

  void Hit();
  void ResetHit();
  void OnAnimationEvent(const std::string& function) override;
};

}  // namespace Stonemere
