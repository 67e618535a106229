#pragma once
#include "services/ML_EVENT_TYPE.h"
#include "services/TrackerController.h"

namespace Stonemere::Analytics {

// Forwards to the one TrackerController; does nothing when there is none (tests, tools).
class Tracker {
 public:
  template <class Record>
  static void LogEvent(const Record& record) {
    if (TrackerController* tracker = TrackerController::Instance()) tracker->LogEvent(record);
  }
  // Sends the member name of `value` as an event without parameters.
  static void LogEventML(ML_EVENT_TYPE value) {
    TrackerController* tracker = TrackerController::Instance();
    if (const std::optional<std::string> name = MemberText(value); tracker && name) tracker->LogEventML(*name);
  }
  static void SendEvent(const std::string& eventName, std::vector<std::pair<std::string, std::string>> parameters) {
    if (TrackerController* tracker = TrackerController::Instance()) tracker->SendEvent(eventName, std::move(parameters));
  }
  template <class Record>
  static void SetUserProperties(const Record& record) {
    if (TrackerController* tracker = TrackerController::Instance()) tracker->SetUserProperties(record);
  }
};

}  // namespace Stonemere::Analytics
