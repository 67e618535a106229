#pragma once
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Stonemere {

// A pressable control. OnClick runs when a press is released over the same button while it is
// interactable. Listeners added with AddPersistent are the scene's own; RemoveAllListeners
// drops only those added at run time.
class Button : public Selectable {
 public:
  Event<> OnClick;

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | Click; }
  void OnPointerClick(PointerEventData&) override;
  // Runs the click as if the player had pressed the button (used by keys and tests).
  void Press();
};

}  // namespace Stonemere
