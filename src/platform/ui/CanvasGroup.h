#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

// Fades and switches off pointer hits for a whole branch of the interface at once.
class CanvasGroup : public Component {
 public:
  float Alpha = 1.0f;
  bool BlocksRaycasts = true;
};

}  // namespace Stonemere
