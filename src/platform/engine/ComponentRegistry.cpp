/*
 * Keeps the component list and sorts it only when a snapshot is asked for after a change, so
 * adding many components costs one sort.
 */
#include "platform/engine/ComponentRegistry.h"

#include <algorithm>

#include "platform/engine/Component.h"

namespace Stonemere {

void ComponentRegistry::Register(Component& component) {
  component._serial = ++_nextSerial;
  _components.push_back(&component);
  _dirty = true;
}

void ComponentRegistry::Unregister(Component& component) {
  std::erase(_components, &component);
  _dirty = true;
}

const std::vector<Component*>& ComponentRegistry::Snapshot() {
  if (_dirty) {
    std::stable_sort(_components.begin(), _components.end(), [](const Component* a, const Component* b) {
      return a->_executionOrder != b->_executionOrder ? a->_executionOrder < b->_executionOrder
                                                      : a->_serial < b->_serial;
    });
    // Handlers change _components, not this copy, but the next Snapshot call overwrites it.
    _snapshot = _components;
    _dirty = false;
  }
  return _snapshot;
}

}  // namespace Stonemere
