/*
 * Holds the requests made to a body between steps. Forces and torques gather until
 * PhysicsWorld::StartStep uses them, while impulses and velocity changes act at once. Enabling and
 * disabling the component registers it with the engine's physics and takes it out again.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace Stonemere {

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }
// A teleport supersedes a move still waiting for the next step.
void Rigidbody::SetPosition(Vector3 position) {
  _targetPosition.reset();
  GetTransform().SetPosition(position);
}
void Rigidbody::SetRotation(Quaternion rotation) {
  _targetRotation.reset();
  GetTransform().SetRotation(rotation);
}

// On mass 2, a Force of 10 adds 5 * dt at the next step, while an Impulse of 10 adds 5
// immediately.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (IsKinematic) return;
  switch (mode) {
    case ForceMode::Force: _force += force; break;
    // Multiplied by Mass because StartStep multiplies by the inverse mass, which cancels it.
    case ForceMode::Acceleration: _force += force * Mass; break;
    case ForceMode::Impulse: Velocity += force * InverseMass(); break;
    case ForceMode::VelocityChange: Velocity += force; break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (IsKinematic) return;
  switch (mode) {
    case ForceMode::Force: _torque += torque; break;
    // _inertia comes from the latest step and is 1 before the first.
    case ForceMode::Acceleration: _torque += torque * _inertia; break;
    case ForceMode::Impulse: AngularVelocity += torque / _inertia; break;
    case ForceMode::VelocityChange: AngularVelocity += torque; break;
  }
  ApplyFrozenAxes();
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm starts at the body's position, so a force applied there gives no torque.
  AddTorque(Vector3::Cross(position - Position(), force), mode);
}

void Rigidbody::ApplyFrozenAxes() {
  if (FreezeRotationX) AngularVelocity.x = 0.0f;
  if (FreezeRotationY) AngularVelocity.y = 0.0f;
  if (FreezeRotationZ) AngularVelocity.z = 0.0f;
}

void Rigidbody::OnEnable() { GetScene().GetEngine().Physics().Add(*this); }
void Rigidbody::OnDisable() { GetScene().GetEngine().Physics().Remove(*this); }

}  // namespace Stonemere
