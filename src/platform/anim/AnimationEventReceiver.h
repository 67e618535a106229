#pragma once
#include <string>

namespace Stonemere {

// Components on an animated object that take the animation events of its clips.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& function) = 0;
};

}  // namespace Stonemere
