#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class Camera;

// A place the rendering camera can sit. The view switches by activating another virtual
// camera's object and handing it the rendering camera.
class VirtualCamera : public Component {
 public:
  // Parents the camera under this rig at its origin, looking along the rig.
  void TakeCamera(Camera& camera);
};

}  // namespace Stonemere
