// The per-frame dispatch around the player's actions.
#include "player/PlayerManager.h"

namespace Stonemere {

void PlayerManager::UpdateSimple() {
  CheckWaterStatus();
  if (IsInWater) CheckDistanceToSurfaceWater();
  ReadInput();
  if (!DispatchActions()) return;
  UpdateAxis();
}

}  // namespace Stonemere
