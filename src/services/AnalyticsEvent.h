#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Stonemere::Analytics {

// One event as the senders deliver it: a name with text parameters in the order the record
// declares them, or a user property (its name, and its text as the one parameter "value").
struct AnalyticsEvent {
  enum class Kind { Event, UserProperty };

  Kind Type = Kind::Event;
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Parameters;
  std::string UserId;
  std::int64_t TimeMs = 0;  // since the epoch, when it was logged

  bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace Stonemere::Analytics
