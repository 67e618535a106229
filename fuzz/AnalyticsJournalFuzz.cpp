// The analytics journal and the batches waiting to be sent, both JSON lines read back by
// AnalyticsJournal::Read: whatever the text, every line is either one event or one problem,
// and every event read writes back to a line that reads as the same event.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/AnalyticsEventJson.h"
#include "services/AnalyticsJournal.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;
using namespace Stonemere::Analytics;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const AnalyticsJournal::Contents contents = AnalyticsJournal::Read(text, "events.jsonl");
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  if (contents.Events.size() + contents.Problems.size() > lines + 1) __builtin_trap();
  for (const std::string& problem : contents.Problems)
    if (problem.rfind("events.jsonl: line ", 0) != 0) __builtin_trap();
  for (const AnalyticsEvent& event : contents.Events) {
    AnalyticsEvent again;
    std::string problem;
    if (!AnalyticsEventJson::Read(AnalyticsEventJson::Write(event), again, problem) || !(again == event)) __builtin_trap();
  }
  return 0;
}
