#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class RectTransform;

// The joystick's picture: its frame (the rectangle of its own object) and the knob that follows
// the finger inside it.
class Joystick : public Component {
 public:
  Stonemere::RectTransform* RectTransform = nullptr;  // taken from its object at creation
  Stonemere::RectTransform* Knob = nullptr;           // scene-authored

  void Awake() override;
};

}  // namespace Stonemere
