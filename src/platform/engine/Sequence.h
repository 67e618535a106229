#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace Stonemere {

class Component;

// What a suspended sequence waits for before the engine resumes it.
struct SequenceWait {
  enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, AfterPhysics, Condition, Child };
  Kind What = Kind::None;
  double Until = 0.0;          // for the two timed kinds
  std::int64_t AfterFrame = 0; // resume in a later frame than this one
  std::function<bool()> Condition;
  std::shared_ptr<const bool> ChildDone;
};

// A routine written as a C++20 coroutine and run by the engine on the main thread:
//   Sequence Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
// Start it with Component::StartSequence. Awaiting another Sequence runs it to its end.
class Sequence {
 public:
  struct promise_type {
    SequenceWait Wait;
    std::shared_ptr<bool> Done = std::make_shared<bool>(false);
    Component* Owner = nullptr;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : _handle(h) {}
  Sequence(Sequence&& o) noexcept : _handle(o._handle) { o._handle = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (_handle) _handle.destroy();
      _handle = o._handle;
      o._handle = nullptr;
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (_handle) _handle.destroy();
  }

  Handle Release() {
    Handle h = _handle;
    _handle = nullptr;
    return h;
  }
  bool Valid() const { return bool(_handle); }

  // `co_await child` inside another sequence: run the child on the same owner and wait for its end.
  bool await_ready() const noexcept { return !_handle; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle _handle;
};

// Identifies a started sequence so it can be stopped on its own.
struct SequenceHandle {
  std::uint64_t Id = 0;
  bool Valid() const { return Id != 0; }
};

namespace SequenceWaits {
void Suspend(Sequence::Handle h, SequenceWait wait);
}

struct WaitForSeconds {
  float Seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float Seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes right after the next physics step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which the condition holds.
struct WaitUntil {
  std::function<bool()> Condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace Stonemere
