/*
 * Keeps navigation agents and a Detour crowd in step, frame by frame. Update first puts unplaced
 * agents on the mesh, takes over outside movement and refreshes their parameters, then steps the
 * crowd once and copies the results back to the objects. Detour works in world coordinates while
 * transforms hold scene coordinates, so positions pass through FloatingOrigin on the way in and
 * out. An agent's _crowdIndex is its slot in the crowd, and -1 means it is not on the mesh.
 * Destinations live on the agent, apart from the crowd's own target, so they outlast a lost slot
 * or a stop.
 */
#include "platform/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/voxel/FloatingOrigin.h"

namespace Stonemere {

namespace {
// How far from an agent's feet the mesh may lie for it to count as on the mesh (half sizes).
constexpr float PlaceExtents[3] = {1.0f, 2.0f, 1.0f};
// A destination farther than this from the mesh is refused.
constexpr float TargetExtents[3] = {2.0f, 4.0f, 2.0f};
// An object moved farther than this by something else is put down there afresh.
constexpr float WarpDistance = 1.0f;
// A destination that moved less than this keeps the path and only slides its end.
constexpr float SlideTargetDistance = 2.0f;
// Sizes the crowd at init and caps every agent's radius in ParamsOf; the two uses must stay equal.
constexpr float MaxAgentRadius = 1.0f;

// Detour takes floats, so world positions lose precision here: just below 1048576 the steps are
// 0.0625.
void ToFloats(Vector3d p, float* out) {
  out[0] = float(p.x);
  out[1] = float(p.y);
  out[2] = float(p.z);
}
Vector3d WorldOf(const float* p) { return {double(p[0]), double(p[1]), double(p[2])}; }
Vector3 VectorOf(const float* v) { return {v[0], v[1], v[2]}; }
Vector3d FeetOf(const NavigationAgent& agent) { return FloatingOrigin::SceneToWorld(agent.GetTransform().Position()); }

// Leaves height out, so that vertical movement can have a tolerance of its own.
float DistanceXZ(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

dtCrowdAgentParams ParamsOf(const NavigationAgent& agent) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(agent.radius, 0.05f, MaxAgentRadius);
  p.height = agent.height;
  p.maxAcceleration = agent.acceleration;
  p.maxSpeed = agent.speed;
  // Both ranges grow with the agent: a radius of 0.4 looks 4.8 units around for neighbours and 12
  // units ahead for path shortcuts.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  // Selects the avoidance settings that the NavCrowd constructor adjusts in slot 0.
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}
}  // namespace

// The crowd comes from Detour's allocator, so it must go back through dtFreeCrowd, not delete.
void NavCrowd::CrowdFree::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavCrowd::NavCrowd(dtNavMesh& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter, int maxAgents)
    : _query(query), _filter(filter), _crowd(dtAllocCrowd()) {
  _crowd->init(std::max(maxAgents, 1), MaxAgentRadius, &mesh);
  // Fewer sampled directions than Detour's default: dozens of enemies steer every frame.
  dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  _crowd->setObstacleAvoidanceParams(0, &avoidance);
}

// The agents must drop their pointers first; the crowd itself is freed afterwards, when the member
// is destroyed.
NavCrowd::~NavCrowd() { LeaveAll(); }

// Joining twice has no further effect. The agent gets its crowd slot later, in Update.
void NavCrowd::Join(NavigationAgent& agent) {
  if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavCrowd::Leave(NavigationAgent& agent) {
  Remove(agent);
  std::erase(_agents, &agent);
}

void NavCrowd::LeaveAll() {
  for (NavigationAgent* agent : _agents) {
    Remove(*agent);
    // Agents outlive the mesh, so the pointer is cleared to keep them from calling into it.
    agent->_mesh = nullptr;
  }
  _agents.clear();
}

bool NavCrowd::NearestPoly(Vector3d position, dtPolyRef& ref, float* nearest) const {
  float p[3];
  ToFloats(position, p);
  ref = 0;
  const dtStatus status = _query.findNearestPoly(p, PlaceExtents, &_filter, &ref, nearest);
  // Detour can report success without finding a polygon, leaving ref at 0, so both are checked.
  return dtStatusSucceed(status) && ref != 0;
}

// The agent must hold no slot when this is called: the index is overwritten, and an old slot would
// stay occupied. Returns false when no mesh is near or the crowd is full, leaving the index
// negative so that Update tries again.
bool NavCrowd::Place(NavigationAgent& agent, Vector3d feet) {
  dtPolyRef ref = 0;
  float nearest[3];
  if (!NearestPoly(feet, ref, nearest)) return false;
  const dtCrowdAgentParams params = ParamsOf(agent);
  agent._crowdIndex = _crowd->addAgent(nearest, &params);
  if (agent._crowdIndex < 0) return false;
  agent._nextPosition = FloatingOrigin::WorldToScene(WorldOf(nearest));
  if (agent._hasDestination) RequestTarget(agent);
  return true;
}

void NavCrowd::Remove(NavigationAgent& agent) {
  if (agent._crowdIndex >= 0) _crowd->removeAgent(agent._crowdIndex);
  agent._crowdIndex = -1;
  // Forgets the last placement, so FollowObject cannot mistake the old position for its own work.
  agent._placed = false;
  agent._desiredVelocity = agent._velocity = Vector3::Zero();
}

const dtCrowdAgent* NavCrowd::CrowdAgent(const NavigationAgent& agent) const {
  return agent._crowdIndex >= 0 ? _crowd->getAgent(agent._crowdIndex) : nullptr;
}

// What moved the object since the agent placed it (root motion, physics, a teleport) wins.
void NavCrowd::FollowObject(NavigationAgent& agent) {
  const Vector3 scene = agent.GetTransform().Position();
  // The small tolerance absorbs rounding between setting and reading the transform. With
  // updatePosition off, the object is followed on every update.
  if (agent._placed && agent.updatePosition && Vector3::Distance(scene, agent._placedPosition) < 1e-4f) return;
  dtCrowdAgent* ag = _crowd->getEditableAgent(agent._crowdIndex);
  float feet[3];
  ToFloats(FloatingOrigin::SceneToWorld(scene), feet);
  // A shift of 0.4 sideways is copied into the crowd and keeps the path; 1.5 sideways, or more
  // than 2 in height, takes a new slot, since the old corridor may no longer fit.
  if (DistanceXZ(feet, ag->npos) > WarpDistance || std::abs(feet[1] - ag->npos[1]) > 2.0f) {
    Remove(agent);
    Place(agent, WorldOf(feet));
    return;
  }
  dtVcopy(ag->npos, feet);
}

// Needs an agent with a valid slot. When no polygon lies near the destination, the crowd's current
// target is left as it is.
void NavCrowd::RequestTarget(NavigationAgent& agent) {
  dtPolyRef ref = 0;
  float target[3], nearest[3];
  ToFloats(agent._destination, target);
  if (dtStatusFailed(_query.findNearestPoly(target, TargetExtents, &_filter, &ref, nearest)) || !ref) return;
  dtCrowdAgent* ag = _crowd->getEditableAgent(agent._crowdIndex);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist(nearest, ag->targetPos) < SlideTargetDistance &&
      ag->corridor.moveTargetPosition(nearest, &_query, &_filter)) {
    // A target that moved a little (a walking player) keeps the path: no new search each frame.
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    // The corridor may stop the moved end short of the requested point, so position and polygon
    // are both read back from it to keep them matching.
    ag->targetRef = ag->corridor.getLastPoly();
    return;
  }
  // Only queues the search; the path arrives in later crowd updates, and PathPending reports true
  // until then.
  _crowd->requestMoveTarget(agent._crowdIndex, ref, nearest);
}

// Returns false for an agent off the mesh or a target too far from it, and the previous
// destination then stays in force. A stopped agent accepts the destination but asks for a path
// only when SetStopped releases it.
bool NavCrowd::SetDestination(NavigationAgent& agent, Vector3 target) {
  if (agent._crowdIndex < 0) return false;
  dtPolyRef ref = 0;
  float p[3], nearest[3];
  ToFloats(FloatingOrigin::SceneToWorld(target), p);
  if (dtStatusFailed(_query.findNearestPoly(p, TargetExtents, &_filter, &ref, nearest)) || !ref) return false;
  // Held in world coordinates, so it stays correct when the scene origin shifts.
  agent._destination = FloatingOrigin::SceneToWorld(target);
  agent._hasDestination = true;
  const dtCrowdAgent* ag = CrowdAgent(agent);
  // Still within the stopping distance of where it stopped: it stays.
  if (agent._arrived && dtVdist(ag->npos, nearest) <= std::max(agent.stoppingDistance, 0.05f)) return true;
  agent._arrived = false;
  if (!agent._stopped) RequestTarget(agent);
  return true;
}

void NavCrowd::ResetPath(NavigationAgent& agent) {
  agent._hasDestination = false;
  agent._arrived = false;
  if (agent._crowdIndex >= 0) _crowd->resetMoveTarget(agent._crowdIndex);
}

void NavCrowd::SetStopped(NavigationAgent& agent, bool stopped) {
  if (agent._stopped == stopped) return;
  agent._stopped = stopped;
  // Off the mesh only the flag changes, as there is no crowd target to drop or request.
  if (agent._crowdIndex < 0) return;
  if (stopped) {
    // Drops the crowd's target but not _destination, which is what lets the agent resume.
    _crowd->resetMoveTarget(agent._crowdIndex);
  } else if (agent._hasDestination && !agent._arrived) {
    RequestTarget(agent);
  }
}

bool NavCrowd::Warp(NavigationAgent& agent, Vector3 position) {
  // The old slot goes before the new place is known, so a failed warp leaves the agent off the
  // mesh and its object unmoved.
  Remove(agent);
  if (!Place(agent, FloatingOrigin::SceneToWorld(position))) return false;
  if (agent.updatePosition) {
    agent.GetTransform().SetPosition(agent._nextPosition);
    // Recording the position as the agent's own keeps FollowObject from treating the warp as
    // outside movement.
    agent._placedPosition = agent._nextPosition;
    agent._placed = true;
  }
  return true;
}

bool NavCrowd::HasPath(const NavigationAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || !agent._hasDestination) return false;
  // Arriving clears the crowd's target, so an arrived agent has to be counted separately.
  return agent._arrived || ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::PathPending(const NavigationAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || !agent._hasDestination || agent._arrived || agent._stopped) return false;
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavCrowd::RemainingDistance(const NavigationAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || !agent._hasDestination) return 0.0f;
  float target[3];
  ToFloats(agent._destination, target);
  // Without a finished path and corners, the straight line stands in for the path length.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return dtVdist(ag->npos, target);
  float distance = 0.0f;
  const float* from = ag->npos;
  // Sums the legs from corner to corner: from (0, 0, 0) through (3, 0, 0) to (3, 0, 4) is 3 + 4 =
  // 7.
  for (int i = 0; i < ag->ncorners; ++i) {
    distance += dtVdist(from, &ag->cornerVerts[i * 3]);
    from = &ag->cornerVerts[i * 3];
  }
  // Corners end short of the goal when the path goes on beyond them.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) distance += dtVdist(from, ag->targetPos);
  return distance;
}

// Slow enough to come to rest at the stopping distance, given the agent's acceleration.
float NavCrowd::BrakingSpeed(const NavigationAgent& agent) const {
  if (agent.stoppingDistance <= 0.0f || !agent._hasDestination || agent._arrived) return agent.speed;
  const float left = RemainingDistance(agent) - agent.stoppingDistance;
  // Uses v = sqrt(2 · a · d): with acceleration 8, one unit left allows a speed of 4 and a quarter
  // unit allows 2.
  const float braking = std::sqrt(2.0f * std::max(agent.acceleration, 0.1f) * std::max(left, 0.0f));
  // The floor of 0.5 keeps the agent from slowing to a crawl before it arrives; the inner min
  // keeps the lower bound from exceeding a speed below 0.5.
  return std::clamp(braking, std::min(0.5f, agent.speed), agent.speed);
}

void NavCrowd::ReadBack(NavigationAgent& agent, float dt) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  agent._nextPosition = FloatingOrigin::WorldToScene(WorldOf(ag->npos));
  agent._velocity = VectorOf(ag->vel);
  // Waits for a valid path, because RemainingDistance before that is only a straight line and
  // could report arrival through a wall.
  if (agent._hasDestination && !agent._arrived && !agent._stopped && agent.stoppingDistance > 0.0f &&
      ag->targetState == DT_CROWDAGENT_TARGET_VALID && RemainingDistance(agent) <= agent.stoppingDistance) {
    agent._arrived = true;
    _crowd->resetMoveTarget(agent._crowdIndex);
    dtCrowdAgent* stopping = _crowd->getEditableAgent(agent._crowdIndex);
    // Clearing the target alone would let the agent coast on its remaining velocity.
    dtVset(stopping->vel, 0.0f, 0.0f, 0.0f);
  }
  // Evaluated after the arrival check, so an agent that arrives in this frame already reports no
  // desired velocity.
  const bool moving = agent._hasDestination && !agent._arrived && !agent._stopped;
  agent._desiredVelocity = moving ? VectorOf(ag->nvel) : Vector3::Zero();
  Transform& transform = agent.GetTransform();
  if (agent.updatePosition) {
    transform.SetPosition(agent._nextPosition);
    agent._placedPosition = agent._nextPosition;
    agent._placed = true;
  }
  // Height is dropped so that climbing a step does not tilt the object. The squared limit of 0.01
  // means speeds up to 0.1 keep the old facing, avoiding jitter at rest.
  const Vector3 flat{agent._velocity.x, 0.0f, agent._velocity.z};
  if (agent.updateRotation && flat.SqrMagnitude() > 0.01f) {
    const Quaternion facing = Quaternion::LookRotation(flat.Normalized());
    transform.SetRotation(Quaternion::RotateTowards(transform.Rotation(), facing, agent.angularSpeed * dt));
  }
}

// Runs in two passes because the crowd moves all agents together and needs every position and
// speed limit beforehand. No agent may join or leave during the loops, as that would invalidate
// the iteration.
void NavCrowd::Update(float dt) {
  for (NavigationAgent* agent : _agents) {
    if (agent->_crowdIndex < 0 && !Place(*agent, FeetOf(*agent))) continue;
    if (_crowd->getAgent(agent->_crowdIndex)->state == DT_CROWDAGENT_STATE_INVALID) {
      // Its tile went away under it (rebuilt or dropped): put it down again where it stands.
      Remove(*agent);
      if (!Place(*agent, FeetOf(*agent))) continue;
    }
    FollowObject(*agent);
    // FollowObject gives up the slot when the object has moved to where there is no mesh.
    if (agent->_crowdIndex < 0) continue;
    // Rebuilt on each update, so changes to an agent's speed, radius or acceleration take effect
    // without rejoining.
    dtCrowdAgentParams params = ParamsOf(*agent);
    params.maxSpeed = BrakingSpeed(*agent);
    _crowd->updateAgentParameters(agent->_crowdIndex, &params);
  }
  // With no time passing the crowd stands still, but positions are still read back.
  if (dt > 0.0f) _crowd->update(dt, nullptr);
  for (NavigationAgent* agent : _agents)
    if (agent->_crowdIndex >= 0) ReadBack(*agent, dt);
}

}  // namespace Stonemere
