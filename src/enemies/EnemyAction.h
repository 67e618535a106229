#pragma once
#include <string>

namespace Stonemere {

// What every enemy action carries: its name in content, for messages and links.
struct EnemyAction {
  std::string Name;
};

}  // namespace Stonemere
