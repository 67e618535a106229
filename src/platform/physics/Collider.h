#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionShape.h"

namespace Stonemere {

class Rigidbody;

// Base of every collider. The collider's layer is its object's Layer.
class Collider : public Component {
 public:
  Vector3 Center;  // local offset of the shape
  bool IsTrigger = false;
  float Friction = 0.4f;  // the smaller of the two colliders' values applies

  // The body that moves this collider: the nearest Rigidbody on this object or a parent.
  Rigidbody* AttachedRigidbody() const;
  int Layer() const;

  // The shape in scene space as of now; the terrain has none.
  virtual bool HasShape() const { return true; }
  virtual CollisionShape WorldShape() const = 0;
  // A ray cast against this collider only; rays starting inside it do not hit it.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Stonemere
