#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/UserData.h"

namespace Stonemere {

class BlockTypeList;
class ModelTemplate;

// The blocks a building takes, kind by kind, against the player's stock: what the shop shows
// before it is bought and the building bar while it goes up.
class BuildingMaterials {
 public:
  struct Need {
    std::string Block;  // the real block's name, the stock's name for it
    int Needed = 0;
    int InStock = 0;
    bool Missing() const { return InStock < Needed; }
    bool operator==(const Need&) const = default;
  };

  // The blocks of `cells` (indices into the model's cells; every cell when null), each kind
  // once in the order of its first cell. A ghost cell needs its real block.
  static std::vector<Need> Of(const ModelTemplate& model, const std::vector<std::int32_t>* cells, const BlockTypeList& types,
                              const std::vector<UserData::ItemData>& stock);
  // What is still to be filled of a placed building: its waiting and remaining cells.
  static std::vector<Need> Left(const ModelTemplate& model, const UserData::AutoBuildingSaving& building,
                                const BlockTypeList& types, const std::vector<UserData::ItemData>& stock);
};

}  // namespace Stonemere
