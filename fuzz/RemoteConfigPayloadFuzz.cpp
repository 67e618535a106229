// A remote settings payload, as a source may send it. A payload that does not read leaves the
// values as they were and says why, naming its source; one that reads holds only finite numbers.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/services/RemoteConfigService.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string source = "https://settings.test/remote";
  std::map<std::string, double> values{{"kept", 1.0}};
  std::string problem;
  if (RemoteConfigService::ParsePayload(text, source, values, problem)) {
    for (const auto& [key, value] : values)
      if (!std::isfinite(value)) __builtin_trap();
  } else if (problem.rfind(source + ": ", 0) != 0 || values.size() != 1 || values.at("kept") != 1.0) {
    __builtin_trap();
  }
  return 0;
}
