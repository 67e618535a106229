#pragma once
#include <functional>
#include <vector>

#include "platform/input/InputAction.h"

namespace Stonemere {

// A group of handlers, each added to the started, performed and canceled lists of one action,
// that can all be taken off again (how a map's callback interface is swapped).
class InputActionCallbacks {
 public:
  using Handler = std::function<void(const InputAction::CallbackContext&)>;
  InputActionCallbacks() = default;
  InputActionCallbacks(const InputActionCallbacks&) = delete;
  InputActionCallbacks& operator=(const InputActionCallbacks&) = delete;
  ~InputActionCallbacks() { Clear(); }

  void Add(InputAction& action, const Handler& handler) {
    _entries.push_back({&action, action.Started.Add(handler), action.Performed.Add(handler), action.Canceled.Add(handler)});
  }
  void Clear() {
    for (const Entry& e : _entries) {
      e.Action->Started.Remove(e.StartedId);
      e.Action->Performed.Remove(e.PerformedId);
      e.Action->Canceled.Remove(e.CanceledId);
    }
    _entries.clear();
  }
  bool Empty() const { return _entries.empty(); }

 private:
  using Id = Event<const InputAction::CallbackContext&>::Id;
  struct Entry {
    InputAction* Action;
    Id StartedId, PerformedId, CanceledId;
  };
  std::vector<Entry> _entries;
};

}  // namespace Stonemere
