#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/Physics.h"

namespace Stonemere {

class Collider;
class Engine;
class Rigidbody;
class VoxelTerrainCollider;

// Every enabled body and collider of the engine's scenes, and the step that moves them: gravity and
// forces, sub-stepped motion so nothing tunnels through a one-cell wall, contact resolution
// against the terrain, static colliders and other bodies, then contact reports.
// It hooks itself into the engine's physics stage while anything is registered.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : _engine(engine) {}
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 Gravity{0.0f, -9.81f, 0.0f};
  float ContactOffset = 0.01f;  // contacts are reported from this distance on
  int MaxSubsteps = 16;

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);

  void Step(float dt);

  // Closest hit against every collider and the terrain; triggers are not hit.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask = Physics::AllLayers) const;
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = Physics::AllLayers) const;
  // Colliders overlapping an axis-aligned box; bodiesOnly leaves out static colliders and the terrain.
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, std::uint32_t layerMask = Physics::AllLayers,
                                    bool bodiesOnly = false) const;
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool IsIgnored(const Collider& a, const Collider& b) const;

 private:
  struct BodyEntry {
    Rigidbody* Body;
    std::vector<Collider*> Colliders;
    std::vector<CollisionShape> Shapes;
    float InverseMass;
    Vector3 Moved;  // displacement since the last contact detection
  };
  struct StaticEntry {
    Collider* Shape;
    CollisionShape World;
    Vector3 Min, Max;
  };
  struct Manifold {
    Collider* A;
    Collider* B;
    int BodyA;
    int BodyB;  // -1: static or terrain
    std::vector<ContactPoint> Contacts;
  };
  using PairKey = std::pair<const Collider*, const Collider*>;

  std::vector<Collider*> Overlap(const CollisionShape& shape, std::uint32_t layerMask, bool bodiesOnly) const;
  void Hook();
  void UnhookIfEmpty();
  void Regroup();
  void StartStep(float dt);
  int SubstepCount(float dt) const;
  void Integrate(float h);
  void RefreshShapes();
  void Detect();
  void DetectBodyAgainstWorld(int bodyIndex);
  void Resolve(float h);
  void ResolveContact(Manifold& m, ContactPoint& c, float h, bool firstPass);
  Vector3 VelocityOf(int bodyIndex) const;
  void Report();
  void Deliver(Collider& self, const Collision& collision, bool entered);
  static PairKey Key(const Collider& a, const Collider& b) { return &a < &b ? PairKey{&a, &b} : PairKey{&b, &a}; }

  std::vector<Rigidbody*> _bodies;
  std::vector<Collider*> _colliders;
  std::vector<VoxelTerrainCollider*> _terrains;
  bool _dirty = true;
  std::vector<BodyEntry> _entries;
  std::vector<Collider*> _statics;
  std::vector<StaticEntry> _staticShapes;
  std::vector<Manifold> _manifolds;
  std::set<PairKey> _ignored;
  std::set<std::pair<Collider*, Collider*>> _touching;
  Engine& _engine;
  bool _hooked = false;
  std::uint64_t _hookId = 0;
};

}  // namespace Stonemere
