// The input actions description: maps, actions, bindings and their control paths.
#include <cstdint>
#include <string_view>

#include "platform/input/InputActionReader.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  try {
    const auto asset = InputActionReader::Read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!asset) __builtin_trap();
  } catch (const JsonFields::Error& error) {
    // The only way it refuses, and the message names the description.
    if (std::string_view(error.what()).find("fuzz") == std::string_view::npos) __builtin_trap();
  }
  return 0;
}
