/*
 * Owns the parsed asset and adds a slot for each map asked for.
 */
#include "platform/input/InputActionSet.h"

#include "platform/input/InputActionReader.h"

namespace Stonemere {

InputActionSet::InputActionSet(std::string_view description, std::string_view name, InputSystem& system)
    : asset(InputActionReader::Read(description, name)) {
  asset->SetSystem(system);
}

void InputActionSet::Dispose() {
  // Handlers come off first, because clearing them reaches into actions that the reset destroys.
  for (MapSlot& slot : _maps) slot.Callbacks.Clear();
  asset.reset();
}

InputActionSet::MapSlot& InputActionSet::Map(std::string_view name) {
  MapSlot& slot = _maps.emplace_back();
  slot.Map = asset->FindActionMap(name, true);
  return slot;
}

}  // namespace Stonemere
