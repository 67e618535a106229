#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

// Sits in the loading scene and, on its first frame, starts the load that brought us here.
class LoaderCallback : public Component {
 public:
  void Update() override;

 private:
  bool _isFirstUpdate = true;
};

}  // namespace Stonemere
