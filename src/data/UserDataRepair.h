#pragma once
#include <string>
#include <vector>

#include "data/UserData.h"

namespace Stonemere {

// Play never makes a balance, experience or stock negative, nor a level below 1; a record that
// holds such values was damaged or edited, and the game's own checks treat it as broken. On load
// each such value is set to the nearest valid one.
class UserDataRepair {
 public:
  // Repairs the saved form of `record` (its arrays) in place; one text per field changed, e.g.
  // "Gold was -5, set to 0". Empty when the record was sound.
  static std::vector<std::string> Repair(UserData& record);
};

}  // namespace Stonemere
