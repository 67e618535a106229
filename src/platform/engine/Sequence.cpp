/*
 * Connects co_await to the scheduler: each await_suspend stores a SequenceWait in the coroutine's
 * promise and returns, which gives control back to whoever resumed it. The scheduler reads that
 * record later to decide when to go on.
 */
#include "platform/engine/Sequence.h"

#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Stonemere {

void Sequence::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight to learn its type. Nothing escapes, so the coroutine
    // reaches its final suspend and is cleaned up like one that ended normally.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A sequence stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A sequence stopped on an unknown exception");
  }
}

void Sequence::await_suspend(Handle parent) {
  // The flag is copied first because Start takes the handle away and may run the child to its end,
  // freeing its promise.
  std::shared_ptr<const bool> done = _handle.promise().Done;
  Component* owner = parent.promise().Owner;
  SequenceWaits::Suspend(parent, {SequenceWait::Kind::Child, 0.0, Time::FrameCount(), {}, done});
  owner->GetScene().GetEngine().Sequences().Start(*owner, std::move(*this));
}

namespace SequenceWaits {
void Suspend(Sequence::Handle h, SequenceWait wait) { h.promise().Wait = std::move(wait); }
}  // namespace SequenceWaits

void WaitForSeconds::await_suspend(Sequence::Handle h) const {
  // Until is a point in time, not a length: 0.5 seconds asked for at 12.0 gives 12.5.
  SequenceWaits::Suspend(h, {SequenceWait::Kind::ScaledSeconds, Time::TimeSinceStart() + Seconds, Time::FrameCount(), {}, {}});
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const {
  SequenceWaits::Suspend(h, {SequenceWait::Kind::RealSeconds, Time::UnscaledTimeSinceStart() + Seconds, Time::FrameCount(), {}, {}});
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  SequenceWaits::Suspend(h, {SequenceWait::Kind::NextFrame, 0.0, Time::FrameCount(), {}, {}});
}

void WaitForFixedUpdate::await_suspend(Sequence::Handle h) const {
  SequenceWaits::Suspend(h, {SequenceWait::Kind::AfterPhysics, 0.0, Time::FrameCount(), {}, {}});
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  SequenceWaits::Suspend(h, {SequenceWait::Kind::Condition, 0.0, Time::FrameCount(), Condition, {}});
}

}  // namespace Stonemere
