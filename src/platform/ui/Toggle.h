#pragma once
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Stonemere {

class GameObject;

// An on/off control: a click flips it; the check mark object is shown while it is on.
class Toggle : public Selectable {
 public:
  GameObject* Checkmark = nullptr;
  Event<bool> OnValueChanged;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | Click; }
  void Awake() override;
  void OnPointerClick(PointerEventData&) override;

 private:
  void UpdateVisuals();
  bool _isOn = false;
};

}  // namespace Stonemere
