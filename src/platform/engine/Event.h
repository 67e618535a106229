#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Stonemere {

// Multicast event. Listeners added with AddPersistent stand for scene-authored ones:
// RemoveAllListeners drops only those added at run time. Invoking works on a snapshot,
// so a listener may add or remove listeners (itself included) while it runs.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Handler handler) { return Insert(std::move(handler), false); }
  Id AddPersistent(Handler handler) { return Insert(std::move(handler), true); }

  bool Remove(Id id) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
      if (it->IdValue == id) {
        _listeners.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { std::erase_if(_listeners, [](const Listener& l) { return !l.Persistent; }); }
  void Clear() { _listeners.clear(); }

  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = _listeners;
    for (const Listener& l : snapshot)
      if (IsStillListening(l.IdValue)) l.Callback(args...);
  }

  std::size_t Count() const { return _listeners.size(); }
  std::size_t PersistentCount() const {
    std::size_t n = 0;
    for (const Listener& l : _listeners) n += l.Persistent ? 1 : 0;
    return n;
  }
  bool Empty() const { return _listeners.empty(); }

 private:
  struct Listener {
    Id IdValue;
    bool Persistent;
    Handler Callback;
  };
  Id Insert(Handler handler, bool persistent) {
    const Id id = ++_nextId;
    _listeners.push_back({id, persistent, std::move(handler)});
    return id;
  }
  bool IsStillListening(Id id) const {
    for (const Listener& l : _listeners)
      if (l.IdValue == id) return true;
    return false;
  }

  std::vector<Listener> _listeners;
  Id _nextId = 0;
};

}  // namespace Stonemere
