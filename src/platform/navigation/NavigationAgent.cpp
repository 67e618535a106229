/*
 * Passes an agent's requests on to the crowd of the mesh it found when it was enabled. _mesh is
 * set in OnEnable and cleared in OnDisable; without it, requests and queries return false or zero,
 * while ResetPath and SetStopped change just the agent's own flag.
 */
#include "platform/navigation/NavigationAgent.h"

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/voxel/FloatingOrigin.h"

namespace Stonemere {

// Copies the tunables alone: the copy starts with no mesh, crowd index or destination and joins a
// crowd through its own OnEnable.
NavigationAgent::NavigationAgent(const NavigationAgent& other)
    : Component(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation) {}

void NavigationAgent::OnEnable() {
  _mesh = NavigationOf(*this);
  if (_mesh && _mesh->Crowd()) _mesh->Crowd()->Join(*this);
}

void NavigationAgent::OnDisable() {
  // Leaving needs the mesh, so the pointer is cleared afterwards.
  if (_mesh && _mesh->Crowd()) _mesh->Crowd()->Leave(*this);
  _mesh = nullptr;
}

bool NavigationAgent::SetDestination(Vector3 target) {
  return _mesh && _mesh->Crowd() && _mesh->Crowd()->SetDestination(*this, target);
}

void NavigationAgent::ResetPath() {
  if (_mesh && _mesh->Crowd())
    _mesh->Crowd()->ResetPath(*this);
  else
    _hasDestination = false;
}

void NavigationAgent::SetStopped(bool stopped) {
  if (_mesh && _mesh->Crowd())
    _mesh->Crowd()->SetStopped(*this, stopped);
  else
    _stopped = stopped;
}

bool NavigationAgent::Warp(Vector3 position) { return _mesh && _mesh->Crowd() && _mesh->Crowd()->Warp(*this, position); }

// Stored in world coordinates and converted at each call, so the result follows the current
// origin.
Vector3 NavigationAgent::Destination() const { return FloatingOrigin::WorldToScene(_destination); }

// Being enabled is not enough: the index stays -1 until the crowd has taken the agent in.
bool NavigationAgent::IsOnNavMesh() const { return _mesh && _crowdIndex >= 0; }
bool NavigationAgent::HasPath() const { return _mesh && _mesh->Crowd() && _mesh->Crowd()->HasPath(*this); }
bool NavigationAgent::PathPending() const { return _mesh && _mesh->Crowd() && _mesh->Crowd()->PathPending(*this); }

float NavigationAgent::RemainingDistance() const {
  return _mesh && _mesh->Crowd() ? _mesh->Crowd()->RemainingDistance(*this) : 0.0f;
}

}  // namespace Stonemere
