#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Sequence.h"

namespace Stonemere {

// Runs the started sequences: resumes each when its wait is over, drops it when it ends,
// when its owner's object is deactivated or destroyed, or when it is stopped.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  // Runs the sequence at once up to its first wait.
  SequenceHandle Start(Component& owner, Sequence sequence);
  void Stop(SequenceHandle handle);
  void StopAll(const Component& owner);
  void StopAll();

  // Resumes every sequence whose frame wait is over (the engine calls this after Update).
  void ResumeFrameWaits();
  // Resumes the sequences that wait for the end of the physics step.
  void ResumeAfterPhysics();
  std::size_t RunningCount() const;
  std::size_t RunningCount(const Component& owner) const;

 private:
  struct Entry {
    std::uint64_t Id;
    Component* Owner;
    Sequence::Handle Handle;
  };
  bool ShouldResume(const SequenceWait& wait) const;
  void ResumeEntry(std::size_t index);
  void StopEntry(Entry& e);
  void Compact();

  std::vector<Entry> _entries;
  std::uint64_t _nextId = 0;
  std::vector<std::uint64_t> _runningIds;  // sequences on the call stack, innermost last
};

}  // namespace Stonemere
