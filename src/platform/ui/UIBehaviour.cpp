#include "platform/ui/UIBehaviour.h"

#include "platform/ui/EventSystem.h"

namespace Stonemere {

// The event system holds on to pressed, hovered and selected behaviours between frames.
void UIBehaviour::OnDisable() {
  if (EventSystem* events = EventsOf(*this)) events->Forget(*this);
}

UIBehaviour::~UIBehaviour() {
  if (EventSystem* events = EventsOf(*this)) events->Forget(*this);
}

}  // namespace Stonemere
