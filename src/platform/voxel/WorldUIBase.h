#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

// The voxel world's interface layer: the world calls InitUI once when it sets itself up and
// reports its start-up progress through ToggleInitializationPanel.
class WorldUIBase : public Component {
 public:
  virtual void InitUI() {}
  virtual void ToggleInitializationPanel(bool /*visible*/, const std::string& /*text*/, float /*progress*/) {}
  virtual void EnableCursor(bool /*state*/) {}
};

}  // namespace Stonemere
