#pragma once
#include <mutex>
#include <vector>

#include "services/AnalyticsEvent.h"

namespace Stonemere::Analytics {

// The events the main thread hands to a sender's worker. As with the worker pool's jobs, the
// main thread only tries the lock it shares with the worker; what it cannot hand over at once
// waits here for the next try (the next event, or the next frame's Pump).
class EventStaging {
 public:
  void Add(const AnalyticsEvent& event) { _events.push_back(event); }
  bool Empty() const { return _events.empty(); }
  // Moves what waits into `shared`; true when something moved. Without `block` it gives up at
  // once when the worker holds the lock.
  bool Flush(std::mutex& mutex, std::vector<AnalyticsEvent>& shared, bool block) {
    if (_events.empty()) return false;
    std::unique_lock lock(mutex, std::defer_lock);
    if (block) lock.lock();
    else if (!lock.try_lock()) return false;
    if (shared.empty()) shared.swap(_events);
    else shared.insert(shared.end(), std::make_move_iterator(_events.begin()), std::make_move_iterator(_events.end()));
    _events.clear();
    return true;
  }

 private:
  std::vector<AnalyticsEvent> _events;
};

}  // namespace Stonemere::Analytics
