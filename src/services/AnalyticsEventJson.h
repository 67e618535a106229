#pragma once
#include <string>
#include <string_view>

#include "services/AnalyticsEvent.h"

namespace Stonemere::Analytics {

// An event as one line of JSON, the form of the journal and of the batches sent to the
// collector: {"type":"event","name":"shop","params":{"type_shop":"_coin"},"user":"...","time":1}.
class AnalyticsEventJson {
 public:
  static std::string Write(const AnalyticsEvent& event);
  // False with `problem` saying what is wrong when the text is not one event.
  static bool Read(std::string_view text, AnalyticsEvent& event, std::string& problem);
};

}  // namespace Stonemere::Analytics
