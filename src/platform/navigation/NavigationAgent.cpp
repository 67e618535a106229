#include "platform/navigation/NavigationAgent.h"

#include "platform/navigation/NavigationMesh.h"

namespace Stonemere {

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

bool NavigationAgent::SetDestination(Vector3 target) {
  _destination = target;
  return false;
}
void NavigationAgent::ResetPath() { _hasDestination = false; }
void NavigationAgent::SetStopped(bool stopped) { _stopped = stopped; }
bool NavigationAgent::Warp(Vector3 position) {
  _nextPosition = position;
  return false;
}
bool NavigationAgent::IsOnNavMesh() const { return false; }
bool NavigationAgent::HasPath() const { return false; }
bool NavigationAgent::PathPending() const { return false; }
float NavigationAgent::RemainingDistance() const { return 0.0f; }
void NavigationAgent::OnEnable() { _mesh = NavigationOf(*this); }
void NavigationAgent::OnDisable() { _mesh = nullptr; }

}  // namespace Stonemere
