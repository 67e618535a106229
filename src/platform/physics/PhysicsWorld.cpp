/*
 * Moves the registered bodies and turns their contacts into position corrections, velocity changes
 * and callbacks. Step sets the order: regroup if registrations changed, refresh shapes, apply
 * forces once, then integrate, detect and resolve in each sub-step, and report at the end. Bodies
 * are referred to by their index in _entries, which stays fixed for the whole step because Add and
 * Remove only mark the groups dirty. Detect fills _manifolds and Report reads those left by the
 * last sub-step. Raycast and the overlap queries go straight to the registered colliders and need
 * no step first.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactGenerator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VoxelTerrainCollider.h"

namespace Stonemere {

namespace {

// A layer outside 0 to 31 passes every mask, and the range check also keeps the shift defined.
// Mask 4 accepts layer 2, since 4 >> 2 leaves the low bit set.
bool OnLayer(const Collider& c, std::uint32_t mask) {
  const int layer = c.Layer();
  return layer < 0 || layer > 31 || ((mask >> layer) & 1u) != 0;
}

// The margin widens the test so that it keeps pairs with a gap of up to ContactOffset, for which
// speculative contacts are still wanted.
bool BoundsOverlap(Vector3 minA, Vector3 maxA, Vector3 minB, Vector3 maxB, float margin) {
  return minA.x <= maxB.x + margin && maxA.x + margin >= minB.x && minA.y <= maxB.y + margin &&
         maxA.y + margin >= minB.y && minA.z <= maxB.z + margin && maxA.z + margin >= minB.z;
}

// Moment of inertia of a solid sphere as large as the body's shapes.
float InertiaFor(float mass, const std::vector<CollisionShape>& shapes) {
  // The starting value is a minimum, so a body with no shapes or tiny ones still resists turning:
  // mass 1 at radius 0.5 gives 0.4 * 1 * 0.25 = 0.1.
  float radius = 0.5f;
  for (const CollisionShape& s : shapes) {
    Vector3 min, max;
    s.Bounds(min, max);
    radius = std::fmax(radius, (max - min).Magnitude() * 0.5f);
  }
  // The lower bound keeps the divisions by inertia finite when the mass is zero.
  return std::fmax(0.4f * mass * radius * radius, 1e-4f);
}

}  // namespace

void PhysicsWorld::Hook() {
  if (_hooked) return;
  _hooked = true;
  _hookId = _engine.AddStageHandler(FrameStage::PhysicsStep, [this] { Step(Time::FixedDeltaTime()); });
}

// Runs after each removal and acts only once both lists are empty; the next Add hooks the step
// again.
void PhysicsWorld::UnhookIfEmpty() {
  if (!_bodies.empty() || !_colliders.empty() || !_hooked) return;
  _engine.RemoveStageHandler(_hookId);
  _hooked = false;
  _touching.clear();
  _ignored.clear();
  _manifolds.clear();
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) _bodies.push_back(&body);
  // The groups are left alone here and rebuilt at the start of the next step, so registering in
  // the middle of a step does not shift body indexes.
  _dirty = true;
  Hook();
}

void PhysicsWorld::Remove(Rigidbody& body) {
  std::erase(_bodies, &body);
  _dirty = true;
  _manifolds.clear();
  UnhookIfEmpty();
}

void PhysicsWorld::Add(Collider& collider) {
  if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) _colliders.push_back(&collider);
  if (auto* terrain = dynamic_cast<VoxelTerrainCollider*>(&collider);
      terrain && std::find(_terrains.begin(), _terrains.end(), terrain) == _terrains.end())
    _terrains.push_back(terrain);
  _dirty = true;
  Hook();
}

void PhysicsWorld::Remove(Collider& collider) {
  std::erase(_colliders, &collider);
  std::erase(_terrains, &collider);
  // Both sets hold raw pointers. A pair left behind could match a new collider at the same address
  // and make it ignored or already touching. A collider removed between steps therefore gets no
  // exit callback.
  std::erase_if(_ignored, [&](const PairKey& k) { return k.first == &collider || k.second == &collider; });
  std::erase_if(_touching, [&](const auto& k) { return k.first == &collider || k.second == &collider; });
  _manifolds.clear();
  _dirty = true;
  UnhookIfEmpty();
}

// Key orders the two addresses, so the order of the arguments does not matter and ignoring a pair
// twice stores it once.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (ignore)
    _ignored.insert(Key(a, b));
  else
    _ignored.erase(Key(a, b));
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const { return _ignored.count(Key(a, b)) != 0; }

void PhysicsWorld::Regroup() {
  if (!_dirty) return;
  _dirty = false;
  _entries.clear();
  _statics.clear();
  for (Rigidbody* body : _bodies) _entries.push_back({body, {}, {}, 0.0f, {}});
  for (Collider* c : _colliders) {
    // The terrain reports no shape and so drops out here; it is tested through _terrains instead.
    if (!c->HasShape() || c->IsTrigger) continue;
    Rigidbody* body = c->AttachedRigidbody();
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const BodyEntry& e) { return e.Body == body; });
    // A collider whose body is not registered joins neither group, so it takes no part in the
    // step, though queries still find it.
    if (body && it != _entries.end())
      it->Colliders.push_back(c);
    else if (!body)
      _statics.push_back(c);
  }
}

// Runs once per step, after RefreshShapes, because the inertia is derived from e.Shapes.
void PhysicsWorld::StartStep(float dt) {
  for (BodyEntry& e : _entries) {
    Rigidbody& b = *e.Body;
    b._kinematicVelocity = {};
    if (b._targetPosition) {
      if (b.IsKinematic)
        b._kinematicVelocity = (*b._targetPosition - b.Position()) / dt;
      else
        b.GetTransform().SetPosition(*b._targetPosition);
      if (!b.IsKinematic) b._targetPosition.reset();
    }
    if (b._targetRotation) {
      b.GetTransform().SetRotation(*b._targetRotation);
      b._targetRotation.reset();
    }
    e.InverseMass = b.InverseMass();
    if (b.IsKinematic) continue;
    b._inertia = InertiaFor(b.Mass, e.Shapes);
    Vector3 acceleration = b._force * e.InverseMass;
    if (b.UseGravity) acceleration += Gravity;
    b.Velocity += acceleration * dt;
    // Clamping at zero keeps strong damping from reversing the motion: Drag 60 with dt 0.02 would
    // give a factor of -0.2. Velocity changes before Integrate uses it, so this step's forces
    // already affect this step's motion.
    b.Velocity *= std::fmax(0.0f, 1.0f - b.Drag * dt);
    b.AngularVelocity += b._torque / b._inertia * dt;
    b.AngularVelocity *= std::fmax(0.0f, 1.0f - b.AngularDrag * dt);
    b.ApplyFrozenAxes();
    // Forces last for one step and must be added again to keep acting.
    b._force = b._torque = {};
  }
}

// The fastest body relative to its thickness decides for all. With thickness 0.5, speed 50 and dt
// 0.02, the travel of 1 divided by 0.25 gives 4 sub-steps. The 0.02 minimum avoids dividing by
// zero, and MaxSubsteps bounds the cost, so above that limit each sub-step covers a longer
// distance.
int PhysicsWorld::SubstepCount(float dt) const {
  int count = 1;
  for (const BodyEntry& e : _entries) {
    if (e.Shapes.empty()) continue;
    float thickness = Mathf::Infinity;
    for (const CollisionShape& s : e.Shapes) thickness = std::fmin(thickness, s.Thickness());
    const Vector3 v = e.Body->IsKinematic ? e.Body->_kinematicVelocity : e.Body->Velocity;
    const float travel = v.Magnitude() * dt;
    // Half the thickness per sub-step keeps even a thin body from skipping a one-cell wall.
    count = std::max(count, int(std::ceil(travel / std::fmax(thickness * 0.5f, 0.02f))));
  }
  return std::min(count, MaxSubsteps);
}

void PhysicsWorld::Integrate(float h) {
  for (BodyEntry& e : _entries) {
    Rigidbody& b = *e.Body;
    const Vector3 v = b.IsKinematic ? b._kinematicVelocity : b.Velocity;
    if (v.SqrMagnitude() > 0.0f) b.GetTransform().SetPosition(b.Position() + v * h);
    if (!b.IsKinematic) {
      const float w = b.AngularVelocity.Magnitude();
      // The turn is multiplied from the left because AngularVelocity is in scene axes. The
      // threshold avoids dividing by a zero length when finding the axis.
      if (w > 1e-6f)
        b.GetTransform().SetRotation(Quaternion::AngleAxis(w * h * Mathf::Rad2Deg, b.AngularVelocity / w) * b.Rotation());
    }
  }
}

// Shapes[k] must stay the shape of Colliders[k]. Moved restarts at zero because the contacts found
// next are measured from these positions.
void PhysicsWorld::RefreshShapes() {
  for (BodyEntry& e : _entries) {
    e.Shapes.clear();
    for (Collider* c : e.Colliders) e.Shapes.push_back(c->WorldShape());
    e.Moved = {};
  }
}

// Detect calls this for non-kinematic bodies only, so side A of a manifold is never kinematic and
// BodyA is always a valid index.
void PhysicsWorld::DetectBodyAgainstWorld(int bodyIndex) {
  BodyEntry& e = _entries[std::size_t(bodyIndex)];
  for (std::size_t k = 0; k < e.Colliders.size(); ++k) {
    Collider& self = *e.Colliders[k];
    const CollisionShape& shape = e.Shapes[k];
    Vector3 min, max;
    shape.Bounds(min, max);
    for (VoxelTerrainCollider* terrain : _terrains) {
      if (!terrain->Source() || IsIgnored(self, *terrain)) continue;
      // Body index -1 makes the other side immovable: ResolveContact gives it no inverse mass and
      // VelocityOf no speed.
      Manifold m{&self, terrain, bodyIndex, -1, {}};
      ContactGenerator::GenerateAgainstTerrain(shape, *terrain->Source(), ContactOffset, m.Contacts);
      if (!m.Contacts.empty()) _manifolds.push_back(std::move(m));
    }
    for (const StaticEntry& s : _staticShapes) {
      if (!BoundsOverlap(min, max, s.Min, s.Max, ContactOffset) || IsIgnored(self, *s.Shape)) continue;
      Manifold m{&self, s.Shape, bodyIndex, -1, {}};
      ContactGenerator::Generate(shape, s.World, ContactOffset, m.Contacts);
      if (!m.Contacts.empty()) _manifolds.push_back(std::move(m));
    }
    for (std::size_t j = 0; j < _entries.size(); ++j) {
      const BodyEntry& other = _entries[j];
      // Each pair of moving bodies once; kinematic bodies only meet dynamic ones.
      if (int(j) == bodyIndex || (!other.Body->IsKinematic && int(j) < bodyIndex)) continue;
      for (std::size_t l = 0; l < other.Colliders.size(); ++l) {
        Collider& theirs = *other.Colliders[l];
        Vector3 otherMin, otherMax;
        other.Shapes[l].Bounds(otherMin, otherMax);
        if (!BoundsOverlap(min, max, otherMin, otherMax, ContactOffset) || IsIgnored(self, theirs)) continue;
        Manifold m{&self, &theirs, bodyIndex, int(j), {}};
        ContactGenerator::Generate(shape, other.Shapes[l], ContactOffset, m.Contacts);
        if (!m.Contacts.empty()) _manifolds.push_back(std::move(m));
      }
    }
  }
}

void PhysicsWorld::Detect() {
  _manifolds.clear();
  RefreshShapes();
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (!_entries[i].Body->IsKinematic) DetectBodyAgainstWorld(int(i));
  for (Manifold& m : _manifolds)
    for (ContactPoint& c : m.Contacts) {
      c.ThisCollider = m.A;
      c.OtherCollider = m.B;
    }
}

Vector3 PhysicsWorld::VelocityOf(int bodyIndex) const {
  if (bodyIndex < 0) return {};
  const Rigidbody& b = *_entries[std::size_t(bodyIndex)].Body;
  return b.IsKinematic ? b._kinematicVelocity : b.Velocity;
}

// Corrects the overlap first, then the approach speed. Both are shared by inverse mass: for masses
// 1 and 3, an overlap of 0.04 moves the lighter body 0.03 and the heavier 0.01. Only linear
// velocity changes, so contacts cause no spin.
void PhysicsWorld::ResolveContact(Manifold& m, ContactPoint& c, float h, bool firstPass) {
  BodyEntry& a = _entries[std::size_t(m.BodyA)];
  BodyEntry* b = m.BodyB >= 0 ? &_entries[std::size_t(m.BodyB)] : nullptr;
  const float invA = a.InverseMass, invB = b ? b->InverseMass : 0.0f;
  const float total = invA + invB;
  // Neither side can move, and the shares below would divide by zero.
  if (total <= 0.0f) return;
  const Vector3 n = c.Normal;
  // Adds what both bodies have moved since detection. Without it, four floor contacts of equal
  // depth would each push a box out by the full depth.
  const float separation = c.Separation + Vector3::Dot(a.Moved - (b ? b->Moved : Vector3{}), n);
  if (separation < 0.0f) {
    const Vector3 push = n * -separation;
    a.Body->GetTransform().SetPosition(a.Body->Position() + push * (invA / total));
    a.Moved += push * (invA / total);
    if (b && invB > 0.0f) {
      b->Body->GetTransform().SetPosition(b->Body->Position() - push * (invB / total));
      b->Moved -= push * (invB / total);
    }
  }
  // Speculative: an approaching body may close the remaining gap within the next sub-step only.
  const Vector3 relative = VelocityOf(m.BodyA) - VelocityOf(m.BodyB);
  const float normalSpeed = Vector3::Dot(relative, n);
  // A gap of 0.01 with h = 0.02 allows an approach of -0.5. A body coming in at -2 gets a change
  // of 1.5 and just closes the gap. When touching or overlapping, the limit is 0, so the body
  // stops without bouncing.
  const float allowed = -std::fmax(separation, 0.0f) / h;
  if (normalSpeed >= allowed) return;
  const float change = allowed - normalSpeed;
  Vector3 impulse = n * change;
  // Friction acts in the first pass only, so repeated passes do not add to it. It removes at most
  // friction * change and never more than the sliding speed: 0.5 * 1.5 takes off up to 0.75.
  if (firstPass) {
    const float friction = std::fmin(m.A->Friction, m.B->Friction);
    const Vector3 tangent = relative - n * normalSpeed;
    const float tangentSpeed = tangent.Magnitude();
    if (friction > 0.0f && tangentSpeed > 1e-6f)
      impulse -= tangent / tangentSpeed * std::fmin(tangentSpeed, friction * change);
  }
  a.Body->Velocity += impulse * (invA / total);
  if (b && invB > 0.0f) b->Body->Velocity -= impulse * (invB / total);
}

// Fixing one contact can disturb another on the same body, so the list is run through several
// times, each contact seeing the results of those before it.
void PhysicsWorld::Resolve(float h) {
  for (int pass = 0; pass < 4; ++pass)
    for (Manifold& m : _manifolds)
      for (ContactPoint& c : m.Contacts) ResolveContact(m, c, h, pass == 0);
}

void PhysicsWorld::Step(float dt) {
  // StartStep and ResolveContact divide by the time step, so it must be positive.
  if (dt <= 0.0f) return;
  Regroup();
  RefreshShapes();
  StartStep(dt);
  // Static shapes are taken once per step, since Integrate and Resolve do not move them.
  _staticShapes.clear();
  for (Collider* c : _statics) {
    StaticEntry s{c, c->WorldShape(), {}, {}};
    s.World.Bounds(s.Min, s.Max);
    _staticShapes.push_back(s);
  }
  const int substeps = SubstepCount(dt);
  const float h = dt / float(substeps);
  for (int i = 0; i < substeps; ++i) {
    Integrate(h);
    Detect();
    Resolve(h);
  }
  // Placing the body exactly on its target removes the rounding of the summed sub-steps. Clearing
  // the target lets it rest in the next step.
  for (BodyEntry& e : _entries)
    if (e.Body->IsKinematic && e.Body->_targetPosition) {
      e.Body->GetTransform().SetPosition(*e.Body->_targetPosition);
      e.Body->_targetPosition.reset();
    }
  Report();
}

// A collider with a body reports to the body's object, so scripts there also hear of contacts on
// child colliders.
void PhysicsWorld::Deliver(Collider& self, const Collision& collision, bool entered) {
  Rigidbody* body = self.AttachedRigidbody();
  GameObject& target = body ? body->GetGameObject() : self.GetGameObject();
  // The pointers are collected first because a callback may add components and so change the list
  // being walked. The enabled check comes just before each call, so a receiver switched off by an
  // earlier one is skipped.
  std::vector<Component*> receivers;
  for (const auto& c : target.Components()) receivers.push_back(c.get());
  for (Component* c : receivers) {
    if (!c->IsActiveAndEnabled()) continue;
    if (entered)
      c->OnCollisionEnter(collision);
    else
      c->OnCollisionStay(collision);
  }
}

void PhysicsWorld::Report() {
  // Copies: a receiver may enable or disable colliders while it runs.
  const std::vector<Manifold> manifolds = _manifolds;
  std::set<std::pair<Collider*, Collider*>> touching;
  for (const Manifold& m : manifolds) touching.insert({m.A, m.B});
  const auto previous = _touching;
  // Stored before any callback runs, so that a Remove made by a receiver also erases its pairs
  // from the new set.
  _touching = touching;
  for (const Manifold& m : manifolds) {
    const bool entered = previous.count({m.A, m.B}) == 0;
    Collision forA;
    forA.OtherCollider = m.B;
    forA.OtherRigidbody = m.BodyB >= 0 ? _entries[std::size_t(m.BodyB)].Body : nullptr;
    forA.OtherGameObject = &m.B->GetGameObject();
    // These are the velocities left after the contacts were resolved.
    forA.RelativeVelocity = VelocityOf(m.BodyB) - VelocityOf(m.BodyA);
    forA.Contacts = m.Contacts;
    Collision forB;
    forB.OtherCollider = m.A;
    forB.OtherRigidbody = _entries[std::size_t(m.BodyA)].Body;
    forB.OtherGameObject = &m.A->GetGameObject();
    forB.RelativeVelocity = -forA.RelativeVelocity;
    forB.Contacts = m.Contacts;
    // Mirrors the contacts so that each receiver finds itself as ThisCollider, with the normal
    // pointing towards it.
    for (ContactPoint& c : forB.Contacts) {
      c.Normal = -c.Normal;
      std::swap(c.ThisCollider, c.OtherCollider);
    }
    Deliver(*m.A, forA, entered);
    Deliver(*m.B, forB, entered);
  }
  // Pairs that touched in the previous step but not in this one have ended; their Collision
  // carries no contacts.
  for (const auto& pair : previous) {
    if (touching.count(pair)) continue;
    Collision gone;
    gone.OtherCollider = pair.second;
    gone.OtherGameObject = &pair.second->GetGameObject();
    for (const auto& c : pair.first->GetGameObject().Components())
      if (c->IsActiveAndEnabled()) c->OnCollisionExit(gone);
  }
}

// Each hit shortens the range for the remaining colliders: after one at 12, the next is asked only
// up to 12. hit is left untouched when nothing is found.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) const {
  bool found = false;
  float best = maxDistance;
  for (Collider* c : _colliders) {
    if (c->IsTrigger || !OnLayer(*c, layerMask)) continue;
    RaycastHit candidate;
    if (c->Raycast(ray, candidate, best) && candidate.Distance <= best) {
      best = candidate.Distance;
      hit = candidate;
      found = true;
    }
  }
  return found;
}

// Triggers are included, unlike in Raycast. The terrain has no shape to test and needs its own
// branch.
std::vector<Collider*> PhysicsWorld::Overlap(const CollisionShape& shape, std::uint32_t layerMask, bool bodiesOnly) const {
  std::vector<Collider*> found;
  for (Collider* c : _colliders) {
    if (!OnLayer(*c, layerMask)) continue;
    if (auto* terrain = dynamic_cast<VoxelTerrainCollider*>(c)) {
      if (!bodiesOnly && terrain->Source() && ContactGenerator::OverlapsTerrain(shape, *terrain->Source())) found.push_back(c);
      continue;
    }
    if (bodiesOnly && !c->AttachedRigidbody()) continue;
    std::vector<ContactPoint> contacts;
    // An offset of zero leaves out shapes that are merely near.
    ContactGenerator::Generate(shape, c->WorldShape(), 0.0f, contacts);
    if (!contacts.empty()) found.push_back(c);
  }
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask) const {
  // A round shape with both ends at the same point is a sphere.
  return Overlap(CollisionShape::Round(center, center, radius), layerMask, false);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, std::uint32_t layerMask,
                                                bool bodiesOnly) const {
  return Overlap(CollisionShape::Box(center, Quaternion::Identity(), halfExtents), layerMask, bodiesOnly);
}

}  // namespace Stonemere
