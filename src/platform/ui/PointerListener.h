#pragma once
#include "platform/engine/Event.h"
#include "platform/ui/UIBehaviour.h"

namespace Stonemere {

// Reports presses on its element to listeners, for controls that act on press and release
// rather than on a click (hold buttons, joysticks).
class PointerListener : public UIBehaviour {
 public:
  Event<PointerEventData&> OnDown;
  Event<PointerEventData&> OnUp;
  Event<PointerEventData&> OnClicked;

  unsigned HandledEvents() const override { return Down | Up | Click; }
  void OnPointerDown(PointerEventData& e) override { OnDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { OnUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { OnClicked.Invoke(e); }
};

}  // namespace Stonemere
