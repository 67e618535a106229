#pragma once
#include <atomic>
#include <utility>

namespace Stonemere {

// What a save handed to the SaveWorker gives back: written once on the worker, read on the
// main thread once Done says so (no lock to wait for). Wait is for the game's end and for a
// scene that unloads while its save is being written.
template <class T>
class SaveResult {
 public:
  bool Done() const { return _done.load(std::memory_order_acquire); }
  // After Done.
  T& Value() { return _value; }
  void Finish(T value) {
    _value = std::move(value);
    _done.store(true, std::memory_order_release);
    _done.notify_all();
  }
  void Wait() const { _done.wait(false, std::memory_order_acquire); }

 private:
  T _value{};
  std::atomic<bool> _done = false;
};

}  // namespace Stonemere
