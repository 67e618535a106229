/*
 * Keeps every started coroutine in _entries and resumes it from ResumeFrameWaits or
 * ResumeAfterPhysics, depending on what its promise says it waits for. Sequences can start and
 * stop others while they run, so entries are found again by id after a resume, and a stopped entry
 * is first only marked by a null Handle. Compact removes marked entries once no sequence is on the
 * call stack.
 */
#include "platform/engine/SequenceScheduler.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace Stonemere {

namespace {
// The flag is set before destroy, which frees the promise holding the pointer to it. A waiting
// parent shares the flag and can still read it afterwards.
void Finish(Sequence::Handle h) {
  *h.promise().Done = true;
  h.destroy();
}
}  // namespace

SequenceScheduler::~SequenceScheduler() { StopAll(); }

// Takes over the coroutine frame. An empty sequence returns Id 0, which is never given out because
// ids start at 1. The entry is added before the first run, so the sequence can already be stopped
// during it.
SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  h.promise().Owner = &owner;
  const std::uint64_t id = ++_nextId;
  _entries.push_back({id, &owner, h});
  ResumeEntry(_entries.size() - 1);
  return {id};
}

void SequenceScheduler::ResumeEntry(std::size_t index) {
  // Handle and id are copied, since a sequence started during the resume may reallocate _entries.
  Sequence::Handle h = _entries[index].Handle;
  const std::uint64_t id = _entries[index].Id;
  // The old wait is cleared; the next co_await writes a new one.
  h.promise().Wait = {};
  // Resumes nest: when sequence 1 awaits a new sequence 2, the stack is 1, 2 until the child first
  // suspends.
  _runningIds.push_back(id);
  h.resume();
  _runningIds.pop_back();
  // The vector may have grown while the sequence ran; find the entry again by id.
  auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.Id == id; });
  if (it == _entries.end()) return;
  if (!it->Handle) {
    // Stopped while it ran: it is safe to destroy now that it is suspended.
    Finish(h);
  } else if (h.done()) {
    Finish(h);
    it->Handle = nullptr;
  }
  if (_runningIds.empty()) Compact();
}

void SequenceScheduler::StopEntry(Entry& e) {
  if (!e.Handle) return;
  // A sequence that is running right now (it stopped itself, or a child stopped its parent)
  // is destroyed by ResumeEntry once it has suspended; any other is destroyed here.
  const bool running = std::find(_runningIds.begin(), _runningIds.end(), e.Id) != _runningIds.end();
  if (!running) Finish(e.Handle);
  // ResumeEntry reads the null Handle as the order to destroy a sequence that was stopped while
  // running; the resume loops skip such an entry.
  e.Handle = nullptr;
  e.Owner = nullptr;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
  for (Entry& e : _entries)
    if (e.Id == handle.Id) StopEntry(e);
  if (_runningIds.empty()) Compact();
}

void SequenceScheduler::StopAll(const Component& owner) {
  for (Entry& e : _entries)
    if (e.Owner == &owner) StopEntry(e);
  if (_runningIds.empty()) Compact();
}

void SequenceScheduler::StopAll() {
  for (Entry& e : _entries) StopEntry(e);
  if (_runningIds.empty()) Compact();
}

bool SequenceScheduler::ShouldResume(const SequenceWait& wait) const {
  using Kind = SequenceWait::Kind;
  // A wait begun in frame 10 is not over before frame 11, even one of zero seconds. A child wait
  // is exempt, so a parent can go on in the frame its child ended.
  if (Time::FrameCount() <= wait.AfterFrame && wait.What != Kind::Child) return false;
  switch (wait.What) {
    case Kind::None:
    case Kind::NextFrame: return true;
    case Kind::ScaledSeconds: return Time::TimeSinceStart() >= wait.Until;
    case Kind::RealSeconds: return Time::UnscaledTimeSinceStart() >= wait.Until;
    // Left to ResumeAfterPhysics, which picks these out itself.
    case Kind::AfterPhysics: return false;
    // An empty condition counts as met, and so does a missing child flag below.
    case Kind::Condition: return !wait.Condition || wait.Condition();
    case Kind::Child: return !wait.ChildDone || *wait.ChildDone;
  }
  return false;
}

void SequenceScheduler::ResumeFrameWaits() {
  // The ids are fixed before anything runs, so a sequence started during this pass is not resumed
  // again by it. A parent comes before its child in the list, so it notices a child that ends in
  // this pass only in the next one.
  const std::size_t count = _entries.size();
  std::vector<std::uint64_t> ids;
  ids.reserve(count);
  for (std::size_t i = 0; i < count; ++i) ids.push_back(_entries[i].Id);
  for (std::uint64_t id : ids) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.Id == id; });
    if (it == _entries.end() || !it->Handle) continue;
    if (!ShouldResume(it->Handle.promise().Wait)) continue;
    ResumeEntry(std::size_t(it - _entries.begin()));
  }
  if (_runningIds.empty()) Compact();
}

void SequenceScheduler::ResumeAfterPhysics() {
  // Collecting first means a loop that awaits the physics step again is resumed once per call.
  std::vector<std::uint64_t> ids;
  for (const Entry& e : _entries)
    if (e.Handle && e.Handle.promise().Wait.What == SequenceWait::Kind::AfterPhysics) ids.push_back(e.Id);
  for (std::uint64_t id : ids) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.Id == id; });
    if (it == _entries.end() || !it->Handle) continue;
    ResumeEntry(std::size_t(it - _entries.begin()));
  }
  if (_runningIds.empty()) Compact();
}

void SequenceScheduler::Compact() {
  std::erase_if(_entries, [](const Entry& e) { return !e.Handle; });
}

std::size_t SequenceScheduler::RunningCount() const {
  // Ended or stopped entries may still await Compact, so the handles are counted, not the entries.
  return std::size_t(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return bool(e.Handle); }));
}

std::size_t SequenceScheduler::RunningCount(const Component& owner) const {
  return std::size_t(
      std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.Handle && e.Owner == &owner; }));
}

}  // namespace Stonemere
