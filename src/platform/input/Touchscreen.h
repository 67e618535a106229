#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/input/Finger.h"
#include "platform/input/InputDevice.h"

namespace Stonemere {

// Touch slots "touch0" … "touch9", each with "position", "delta" (motion this frame) and
// "press". A finger that goes down takes the lowest free slot and keeps it until it lifts.
// Finger tracking: the fingers down now, and events as they go down, move and lift.
class Touchscreen : public InputDevice {
 public:
  static constexpr int SlotCount = 10;
  Touchscreen();

  InputControl& Position(int slot) const { return *_slots[slot].Position; }
  InputControl& Delta(int slot) const { return *_slots[slot].Delta; }
  InputControl& Press(int slot) const { return *_slots[slot].Press; }

  // The fingers down now, by slot.
  const std::vector<Finger>& ActiveFingers() const { return _fingers; }
  const Finger* FindFinger(int slot) const;

  Event<const Finger&> OnFingerDown;
  Event<const Finger&> OnFingerMove;
  Event<const Finger&> OnFingerUp;

 private:
  friend class InputSystem;
  struct Slot {
    InputControl* Position;
    InputControl* Delta;
    InputControl* Press;
    std::optional<std::int64_t> Source;  // the platform's id of the finger in it
  };
  // The slot of a finger already down, or -1.
  int SlotOf(std::int64_t source) const;
  // The lowest free slot, taken for `source`; -1 when every slot is in use.
  int TakeSlot(std::int64_t source);
  Finger& AddFinger(int slot, Vector2 position, double now);
  Finger* MutableFinger(int slot);
  Finger RemoveFinger(int slot);

  std::array<Slot, SlotCount> _slots;
  std::vector<Finger> _fingers;
};

}  // namespace Stonemere
