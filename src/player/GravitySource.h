#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

// A source of gravity for the player; enabled sources add up. The plain source pulls with
// the physics engine's global gravity everywhere.
class GravitySource : public Component {
 public:
  virtual Vector3 GetGravity(Vector3 position) const;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Stonemere
