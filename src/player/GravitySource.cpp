/*
 * Adds a source to the shared gravity list while it is enabled; two plain sources enabled together
 * therefore pull with twice the global gravity.
 */
#include "player/GravitySource.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CustomGravity.h"

namespace Stonemere {

Vector3 GravitySource::GetGravity(Vector3 /*position*/) const { return GetScene().GetEngine().Physics().Gravity; }
void GravitySource::OnEnable() { CustomGravity::Register(*this); }
void GravitySource::OnDisable() { CustomGravity::Unregister(*this); }

}  // namespace Stonemere
