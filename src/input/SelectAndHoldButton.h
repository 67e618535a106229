#pragma once
#include "platform/ui/UIBehaviour.h"

namespace Stonemere {

class GameObject;
class InputControllerBase;

// A press-and-hold button of the flying controls: while pressed it holds the controller's climb
// (1) or descend (2) flag up and shows its highlight; other kinds only show the highlight.
class SelectAndHoldButton : public UIBehaviour {
 public:
  static constexpr int Climb = 1;
  static constexpr int Descend = 2;

  // Scene-authored.
  InputControllerBase* DualTouchController = nullptr;
  int _typeAction = 0;
  GameObject* _highlight = nullptr;

  unsigned HandledEvents() const override { return Down | Up; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Hold(bool held);
};

}  // namespace Stonemere
