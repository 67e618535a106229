#pragma once
#include <functional>

#include "platform/engine/Component.h"

namespace Stonemere {

class UIManager;

// For looking at a building dialog (--show-dialog): opens it once the world's home screen is
// up, then stays out of the way.
class DialogPreview : public Component {
 public:
  UIManager* Manager = nullptr;
  std::function<void()> Open;

  void Update() override;

 private:
  bool _shown = false;
};

}  // namespace Stonemere
