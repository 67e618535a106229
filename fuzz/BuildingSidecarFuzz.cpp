// A player-made building's sidecar and the registry of their ids, both files of the data folder
// a player may edit. The first byte picks the reader, the rest is its file.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/BuildingIdRegistry.h"
#include "data/BuildingSidecar.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  if (data[0] % 2 == 0) {
    BuildingData building;
    building.Id = 7;
    if (BuildingSidecar::Read(text, "made-1.json", building, error)) {
      // What was read is within the catalog's rules and reads back the same from its own text.
      if (building.Id != 7 || building.LevelUnlock < 1 || building.TagIndex < 1 || building.Price < 0)
        __builtin_trap();
      BuildingData again;
      std::string againError;
      if (!BuildingSidecar::Read(BuildingSidecar::Text(building), "again.json", again, againError) ||
          again.Name != building.Name || again.Price != building.Price || again.Icon != building.Icon)
        __builtin_trap();
    } else if (error.find("made-1.json") == std::string::npos || building.Id != 7 || !building.Name.empty()) {
      __builtin_trap();
    }
  } else {
    BuildingIdRegistry registry;
    registry.Register("kept", 3);
    if (registry.LoadText(text, "building-ids.json", error)) {
      for (const auto& [name, id] : registry.Ids())
        if (id < 0) __builtin_trap();
    } else if (error.find("building-ids.json") == std::string::npos || registry.Ids().size() != 1) {
      __builtin_trap();
    }
  }
  return 0;
}
