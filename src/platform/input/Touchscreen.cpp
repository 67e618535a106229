/*
 * Tracks fingers in two places that must agree: the slots map a platform id to a fixed set of
 * controls, and the finger list holds the details of those that are down.
 */
#include "platform/input/Touchscreen.h"

#include <algorithm>
#include <string>

namespace Stonemere {

Touchscreen::Touchscreen() : InputDevice("Touchscreen") {
  for (int i = 0; i < SlotCount; ++i) {
    const std::string prefix = "touch" + std::to_string(i) + "/";
    _slots[i].Position = &AddControl(prefix + "position", ControlType::Vector2);
    _slots[i].Delta = &AddControl(prefix + "delta", ControlType::Vector2);
    _slots[i].Press = &AddControl(prefix + "press", ControlType::Button);
  }
}

const Finger* Touchscreen::FindFinger(int slot) const {
  for (const Finger& f : _fingers)
    if (f.Index == slot) return &f;
  return nullptr;
}

Finger* Touchscreen::MutableFinger(int slot) { return const_cast<Finger*>(FindFinger(slot)); }

int Touchscreen::SlotOf(std::int64_t source) const {
  for (int i = 0; i < SlotCount; ++i)
    if (_slots[i].Source == source) return i;
  return -1;
}

// Does not look for a slot `source` already holds; SlotOf must be asked first, or one finger could
// take two.
int Touchscreen::TakeSlot(std::int64_t source) {
  for (int i = 0; i < SlotCount; ++i)
    if (!_slots[i].Source) {
      _slots[i].Source = source;
      return i;
    }
  return -1;
}

// Inserting before the first higher slot keeps the list sorted: slot 1 lands between 0 and 2. The
// reference lasts only until the list changes.
Finger& Touchscreen::AddFinger(int slot, Vector2 position, double now) {
  Finger finger;
  finger.Index = slot;
  finger.ScreenPosition = position;
  finger.StartScreenPosition = position;
  finger.StartTime = now;
  const auto at = std::find_if(_fingers.begin(), _fingers.end(), [slot](const Finger& f) { return f.Index > slot; });
  return *_fingers.insert(at, finger);
}

// Returns a copy, still usable after the erase. The slot is freed even if no finger was listed for
// it.
Finger Touchscreen::RemoveFinger(int slot) {
  Finger removed;
  for (auto it = _fingers.begin(); it != _fingers.end(); ++it)
    if (it->Index == slot) {
      removed = *it;
      _fingers.erase(it);
      break;
    }
  _slots[slot].Source.reset();
  return removed;
}

}  // namespace Stonemere
