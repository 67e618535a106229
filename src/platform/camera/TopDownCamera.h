#pragma once
#include "platform/camera/VirtualCamera.h"

namespace Stonemere {

class Transform;

// The mini-map view: straight down onto the target from a height, north up.
class TopDownCamera : public VirtualCamera {
 public:
  Transform* Target = nullptr;
  float Height = 120.0f;

  void LateUpdate() override;
};

}  // namespace Stonemere
