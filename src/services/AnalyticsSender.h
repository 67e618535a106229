#pragma once
#include <functional>

#include "services/AnalyticsEvent.h"

namespace Stonemere::Analytics {

// Where the tracker hands its events: the journal in the data folder, the HTTP collector.
class AnalyticsSender {
 public:
  virtual ~AnalyticsSender() = default;
  // Takes the event for delivery later; called on the main thread, so it never waits for the
  // disk or the network.
  virtual void Send(const AnalyticsEvent& event) = 0;
  // Calls `done` with 0 once the sender can deliver, or with another status when it cannot.
  // `done` may run on any thread, and only after this returns.
  virtual void CheckDependencies(std::function<void(int status)> done) = 0;
  // Once a frame on the main thread: hands over what Send could not, and whatever else the
  // sender does on the main thread. Never waits.
  virtual void Pump() {}
};

}  // namespace Stonemere::Analytics
