#pragma once
#include <DetourNavMesh.h>

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;

namespace Stonemere {

class NavigationAgent;

// The mesh's agents as one DetourCrowd, so that they steer round each other. An agent joins
// when it is enabled and is put on the mesh once there is mesh under it; each frame Update
// follows objects moved by something else, passes on destinations and stops, moves the crowd
// and places the objects. Everything here runs on the main thread.
class NavCrowd {
 public:
  NavCrowd(dtNavMesh& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter, int maxAgents);
  NavCrowd(const NavCrowd&) = delete;
  ~NavCrowd();

  void Join(NavigationAgent& agent);
  void Leave(NavigationAgent& agent);
  // Every agent leaves (the mesh goes away first).
  void LeaveAll();
  void Update(float dt);

  bool SetDestination(NavigationAgent& agent, Vector3 target);
  void ResetPath(NavigationAgent& agent);
  void SetStopped(NavigationAgent& agent, bool stopped);
  bool Warp(NavigationAgent& agent, Vector3 position);
  bool HasPath(const NavigationAgent& agent) const;
  bool PathPending(const NavigationAgent& agent) const;
  float RemainingDistance(const NavigationAgent& agent) const;
  int AgentCount() const { return int(_agents.size()); }

 private:
  bool Place(NavigationAgent& agent, Vector3d feet);
  void Remove(NavigationAgent& agent);
  void FollowObject(NavigationAgent& agent);
  void RequestTarget(NavigationAgent& agent);
  float BrakingSpeed(const NavigationAgent& agent) const;
  void ReadBack(NavigationAgent& agent, float dt);
  bool NearestPoly(Vector3d position, dtPolyRef& ref, float* nearest) const;
  const dtCrowdAgent* CrowdAgent(const NavigationAgent& agent) const;

  dtNavMeshQuery& _query;
  const dtQueryFilter& _filter;
  struct CrowdFree {
    void operator()(dtCrowd* crowd) const;
  };
  std::unique_ptr<dtCrowd, CrowdFree> _crowd;
  std::vector<NavigationAgent*> _agents;
};

}  // namespace Stonemere
