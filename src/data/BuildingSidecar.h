#pragma once
#include <string>
#include <string_view>

#include "data/BuildingData.h"

namespace Stonemere {

// What a player-made building says about itself beside its model (`<name>.vox` and
// `<name>.json` in the data folder's buildings/): its shop name, price, rewards, unlock level,
// shop tab and free copies, the fields of a catalog entry without the id and the model.
class BuildingSidecar {
 public:
  // Reads the sidecar text into `out` (its id and model untouched). On error `out` is left as
  // it was and `error` reads "<file>: <field>: <problem>".
  static bool Read(std::string_view text, const std::string& fileName, BuildingData& out, std::string& error);
  // The sidecar text of `building`, indented for a designer to edit.
  static std::string Text(const BuildingData& building);
};

}  // namespace Stonemere
