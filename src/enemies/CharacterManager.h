#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

// What the animation side of a character reads of its manager.
class CharacterManager : public Component {
 public:
  bool IsRotatingWithRootMotion = false;  // the model's animation turns the character
  bool CanRotate = false;                 // may turn while attacking; set again every frame
};

}  // namespace Stonemere
