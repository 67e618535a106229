#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body simulated by the physics step. Its colliders are the enabled colliders on its object
// and on children that have no body of their own. Kinematic bodies move only when told to and
// push dynamic ones without being pushed back.
class Rigidbody : public Component {
 public:
  float Mass = 1.0f;
  float Drag = 0.0f;          // linear damping per second
  float AngularDrag = 0.05f;  // angular damping per second
  bool UseGravity = true;
  bool IsKinematic = false;
  bool FreezeRotationX = false, FreezeRotationY = false, FreezeRotationZ = false;
  Vector3 Velocity;
  Vector3 AngularVelocity;  // radians per second, scene axes

  void FreezeRotation(bool frozen) { FreezeRotationX = FreezeRotationY = FreezeRotationZ = frozen; }

  Vector3 Position() const;
  Quaternion Rotation() const;
  // Immediate placement (a teleport).
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  // Placement at the next physics step; a kinematic body moves there with the matching velocity.
  void MovePosition(Vector3 position) { _targetPosition = position; }
  void MoveRotation(Quaternion rotation) { _targetRotation = rotation.Normalized(); }

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  float InverseMass() const { return IsKinematic || Mass <= 0.0f ? 0.0f : 1.0f / Mass; }
  void ApplyFrozenAxes();

  std::optional<Vector3> _targetPosition;
  std::optional<Quaternion> _targetRotation;
  Vector3 _force, _torque;  // accumulated until the next step (per second)
  Vector3 _kinematicVelocity;
  float _inertia = 1.0f;    // scalar moment of inertia from the colliders' size
};

}  // namespace Stonemere
