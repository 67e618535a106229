// The sound recipes content file, synthesised into clips.
#include <cstdint>
#include <string>

#include "platform/audio/SoundLibrary.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  SoundLibrary library;
  std::string error;
  if (!library.LoadText(std::string(reinterpret_cast<const char*>(data), size), "sounds.json", error)) {
    // A new library is filled by this one call, so a count above zero after a refusal means clips
    // from earlier recipes were left behind.
    if (error.find("sounds.json") == std::string::npos || library.Count() != 0) __builtin_trap();
  }
  return 0;
}
