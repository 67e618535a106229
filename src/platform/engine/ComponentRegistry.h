#pragma once
#include <cstdint>
#include <vector>

namespace Stonemere {

class Component;

// Every live component of every loaded scene, kept in execution order
// (lower order first, creation order within the same order).
class ComponentRegistry {
 public:
  void Register(Component& component);
  void Unregister(Component& component);
  // The components in execution order as of now; safe to iterate while components are added.
  const std::vector<Component*>& Snapshot();
  std::size_t Count() const { return _components.size(); }

 private:
  std::vector<Component*> _components;
  std::vector<Component*> _snapshot;
  bool _dirty = false;
  std::uint64_t _nextSerial = 0;
  friend class Component;
};

}  // namespace Stonemere
