#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

// The voxel world's input slot: the world activates the controller that suits the platform
// (personal computer or mobile) when it initialises and calls Init on it once.
class WorldInputBase : public Component {
 public:
  virtual void Init() {}
};

}  // namespace Stonemere
