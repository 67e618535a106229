#pragma once
#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;

// The thanks after a rating; its exit goes back to the home screen.
class ThankRatingPanel : public UIStack {
 public:
  static constexpr int ClickSound = 0;

  Button* _exit = nullptr;  // scene-authored
  Event<int> PlayAudio;

  void Awake() override;
};

}  // namespace Stonemere
