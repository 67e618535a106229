#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshSettings.h"

namespace Stonemere {

class NavCrowd;
class NavigationAgent;
class VoxelWorld;

// The navigation mesh of a voxel world and the crowd of agents walking on it. Tiles, one per
// chunk column, are built on a worker from snapshots of the chunks around the centre (the
// world's anchor, i.e. the player) and rebuilt when a chunk of theirs changes; finished tiles
// come back through the worker pool's completions, which Update drains under a budget, so no
// frame waits for a build. Update then moves the crowd, after the game's own updates.
//
// Positions in and out are scene coordinates (what transforms hold); the mesh itself lives in
// world coordinates, so a shift of the floating origin costs nothing.
//
// While enabled it is its engine's navigation (engine.Navigation(), NavigationOf(component)),
// which is where agents join the crowd.
class NavigationMesh : public Component {
 public:
  // Runs after the game's updates (which set the agents' destinations), before LateUpdate.
  static constexpr int UpdateOrder = 1000;

  NavigationMesh();
  NavigationMesh(const NavigationMesh&) = delete;  // owns its mesh, crowd and worker
  ~NavigationMesh() override;

  // The world whose walkable surfaces the mesh covers (not owned); set before it is enabled.
  void SetWorld(VoxelWorld* world) { _world = world; }
  VoxelWorld* World() const { return _world; }
  // Takes effect for tiles built from now on.
  NavMeshSettings Settings;

  // ---- Queries (scene coordinates) ----
  // The nearest point of the mesh within maxDistance (horizontally; vertically twice that) of
  // a position: where an enemy may be placed. False when there is none.
  bool FindNearestPoint(Vector3 position, Vector3& onMesh, float maxDistance = 2.0f) const;
  // The corners of a path from one point to another along the mesh. True only when the path
  // reaches the goal; false (corners up to the nearest reachable point, or none) otherwise.
  bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
  // Whether a straight walk along the mesh from one point to another meets no edge.
  bool LineOfSight(Vector3 from, Vector3 to) const;

  // ---- Tiles ----
  // Whether the tile of a chunk column is built (and is as new as its chunks, when current).
  bool HasTile(Vector2Int column) const;
  bool TileIsCurrent(Vector2Int column) const;
  int TileCount() const;
  // Tiles being built on the worker.
  int PendingTiles() const;
  // Tools and tests only: waits for the worker's builds and takes them in, repeated until
  // every tile around the centre is current.
  void FinishPendingTiles();
  // The column the tiles are kept around; the world's anchor unless set (tests, tools).
  void SetCenterColumn(Vector2Int column);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class NavigationAgent;
  struct Parts;
  Vector2Int CenterColumn() const;
  NavCrowd* Crowd() const;  // null before the mesh is first enabled

  VoxelWorld* _world = nullptr;
  std::unique_ptr<Parts> _parts;
};

// The enabled navigation mesh of a component's engine; null without one.
NavigationMesh* NavigationOf(const Component& component);

}  // namespace Stonemere
