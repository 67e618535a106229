// The preferences file in the data folder. Whatever it holds, reading it never fails silently
// and what was read is written back and read again as the same values.
#include <cstdint>
#include <string>

#include "platform/services/Preferences.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = "preferences.json";
  std::map<std::string, Preferences::Value> values;
  std::string problem;
  if (!Preferences::FromJson(text, file, values, problem) && problem.rfind(file + ": ", 0) != 0) __builtin_trap();
  std::map<std::string, Preferences::Value> again;
  std::string againProblem;
  if (!Preferences::FromJson(Preferences::ToJson(values), file, again, againProblem) || again != values) __builtin_trap();
  return 0;
}
