#pragma once

namespace Stonemere {

// A component on an animated object that moves the body the model belongs to by the root motion
// of each animation step (the animator's DeltaPosition and DeltaRotation); with one, the animator
// does not move its own object.
class RootMotionReceiver {
 public:
  virtual ~RootMotionReceiver() = default;
  virtual void OnAnimatorMove() = 0;
};

}  // namespace Stonemere
