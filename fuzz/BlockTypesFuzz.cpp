// The block types content file.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/voxel/BlockTypeList.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  BlockTypeList types;
  const int before = types.Count();
  std::string error;
  if (!types.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "blocks.json", error)) {
    // A refused file names itself and leaves the list as it was.
    if (error.find("blocks.json") == std::string::npos || types.Count() != before) __builtin_trap();
    return 0;
  }
  for (int i = 0; i < types.Count(); ++i) {
    if (types.Find(types[i].Name) != i) __builtin_trap();
  }
  return 0;
}
