#include "player/GravitySource.h"

#include "platform/physics/Physics.h"
#include "player/CustomGravity.h"

namespace Stonemere {

Vector3 GravitySource::GetGravity(Vector3 /*position*/) const { return Physics::Gravity(); }
void GravitySource::OnEnable() { CustomGravity::Register(*this); }
void GravitySource::OnDisable() { CustomGravity::Unregister(*this); }

}  // namespace Stonemere
