#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"

namespace Stonemere {

class NavigationMesh;

// Walks its object along the navigation mesh of its engine (NavigationOf) as one of the mesh's
// crowd, steering round the other agents. The object's position is the agent's feet. Each
// frame the mesh moves the crowd after the game's updates; the agent then places its object
// (updatePosition) and turns it along its velocity (updateRotation). An object moved by
// something else (root motion, physics) is followed: the agent starts from where it is.
class NavigationAgent : public Component {
 public:
  NavigationAgent() = default;
  NavigationAgent(const NavigationAgent& other);

  // Tunables; authored like the other fields of a prefab.
  float speed = 3.5f;          // blocks per second at most
  float acceleration = 8.0f;   // blocks per second squared
  float angularSpeed = 360.0f; // degrees per second, while it turns its object itself
  float stoppingDistance = 0.0f;  // it stops once this close to the destination
  float radius = 0.4f;         // kept apart from other agents by this much
  float height = 2.0f;
  bool updatePosition = true;  // the agent moves its object
  bool updateRotation = true;  // the agent turns its object; off where the owner turns it

  // Asks for a path to a point (scene coordinates) near the mesh. False when the agent is not
  // on the mesh or there is no mesh near the point; the old destination stays then.
  bool SetDestination(Vector3 target);
  // Forgets the destination; the agent comes to rest.
  void ResetPath();
  // Stops in place keeping the destination (true), or goes on (false).
  void SetStopped(bool stopped);
  bool IsStopped() const { return _stopped; }
  // Moves the agent (and, with updatePosition, its object) to a point at once.
  bool Warp(Vector3 position);

  // Where it is heading and how it wants to move there (blocks per second, avoidance of the
  // other agents included), zero when it has arrived or has nowhere to go.
  Vector3 Destination() const;
  Vector3 DesiredVelocity() const { return _desiredVelocity; }
  Vector3 Velocity() const { return _velocity; }
  // Its point on the mesh (scene coordinates), where it moves next.
  Vector3 NextPosition() const { return _nextPosition; }
  bool IsOnNavMesh() const;
  bool HasPath() const;
  // A path was asked for and is still being searched.
  bool PathPending() const;
  // Along the path to the destination; 0 without one.
  float RemainingDistance() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationMesh;
  friend class NavCrowd;

  NavigationMesh* _mesh = nullptr;  // the mesh whose crowd it is in, while enabled
  int _crowdIndex = -1;             // in the crowd, -1 until there is mesh under it
  Vector3d _destination{};  // in the world, so that an origin shift leaves it where it is
  Vector3 _desiredVelocity{};
  Vector3 _velocity{};
  Vector3 _nextPosition{};
  Vector3 _placedPosition{};  // where it last put its object, to tell when another moved it
  bool _placed = false;
  bool _hasDestination = false;
  bool _arrived = false;  // within the stopping distance; the destination is kept
  bool _stopped = false;
};

}  // namespace Stonemere
