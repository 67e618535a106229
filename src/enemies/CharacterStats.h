#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

// Health of a character: what enemies look for as a target and what their hits are measured in.
class CharacterStats : public Component {
 public:
  int HealthLevel = 10;
  int MaxHealth = 0;
  int CurrentHealth = 0;
  bool IsDead = false;
};

}  // namespace Stonemere
