/*
 * Owns the Detour mesh, its query, the crowd and the tile streamer, and drives them each frame:
 * tiles first, then the agents. Queries turn scene points into world floats, snap them to a
 * polygon and turn the results back into scene points. All of it lives in Parts, which exists from
 * construction until OnDestroy; after that, queries answer false, zero or null. OnEnable registers
 * the mesh with the engine, where NavigationOf finds it.
 */
#include "platform/navigation/NavigationMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavTileStreamer.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
// Tiles hash by column in the mesh; 1,024 of them and 4,096 polygons each fit Detour's 32-bit
// references with room for the salt that tells a rebuilt tile's polygons from the old ones.
constexpr int MaxPolysPerTile = 4096;
// Nodes a path search may use; one that runs out gives a partial path.
constexpr int QueryNodes = 2048;
// A longer path is cut to its first 512 polygons, so it does not end at the goal and CalculatePath
// returns false.
constexpr int MaxPathPolys = 512;
constexpr int MaxCorners = 128;
// How often the tiles around the centre are checked against their chunks.
constexpr double ScanInterval = 0.1;
constexpr int TileWorkers = 2;
constexpr int MaxAgents = 128;

// Detour works in world coordinates, so tiles stay valid when the floating origin shifts; only
// points passing in and out are converted.
void ToFloats(Vector3 scene, float* out) {
  const Vector3d world = FloatingOrigin::SceneToWorld(scene);
  out[0] = float(world.x);
  out[1] = float(world.y);
  out[2] = float(world.z);
}
Vector3 SceneOf(const float* p) { return FloatingOrigin::WorldToScene({double(p[0]), double(p[1]), double(p[2])}); }

struct MeshFree {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
}  // namespace

// Declared in the order they are made; the tiles' worker stops first.
struct NavigationMesh::Parts {
  std::unique_ptr<dtNavMesh, MeshFree> Mesh{dtAllocNavMesh()};
  std::unique_ptr<dtNavMeshQuery, MeshFree> Query{dtAllocNavMeshQuery()};
  dtQueryFilter Filter;
  std::unique_ptr<NavCrowd> Crowd;
  std::unique_ptr<NavTileStreamer> Tiles;
  std::optional<Vector2Int> Center;
  double NextScan = 0.0;

  Parts() {
    // Zeroed, so the tile grid starts at the world origin. With tiles one chunk wide, a point lies
    // in the mesh tile that has its chunk column's coordinates.
    dtNavMeshParams params{};
    params.tileWidth = float(Chunk::Size);
    params.tileHeight = float(Chunk::Size);
    params.maxTiles = NavTileStreamer::MaxTiles;
    params.maxPolys = MaxPolysPerTile;
    Mesh->init(&params);
    Query->init(Mesh.get(), QueryNodes);
    Crowd = std::make_unique<NavCrowd>(*Mesh, *Query, Filter, MaxAgents);
    Tiles = std::make_unique<NavTileStreamer>(*Mesh, TileWorkers);
  }

  // The extents are half sizes of the search box around the position. Detour reports success even
  // when the box holds no polygon, so ref is checked too; nearest is meaningful only when this
  // returns true.
  bool Nearest(Vector3 position, const float* extents, dtPolyRef& ref, float* nearest) const {
    float p[3];
    ToFloats(position, p);
    ref = 0;
    return dtStatusSucceed(Query->findNearestPoly(p, extents, &Filter, &ref, nearest)) && ref != 0;
  }
};

NavigationMesh::NavigationMesh() : _parts(std::make_unique<Parts>()) { SetExecutionOrder(UpdateOrder); }
NavigationMesh::~NavigationMesh() = default;

void NavigationMesh::OnEnable() {
  if (Engine* engine = GetEngine()) engine->SetNavigation(this);
}

void NavigationMesh::OnDisable() {
  Engine* engine = GetEngine();
  // Cleared only if the engine still points here, so a mesh registered since then is left in
  // place.
  if (engine && engine->Navigation() == this) engine->SetNavigation(nullptr);
  // The agents leave but the parts stay, so the tiles built so far are still there when the mesh
  // is enabled again.
  if (_parts) _parts->Crowd->LeaveAll();
}

void NavigationMesh::OnDestroy() {
  Engine* engine = GetEngine();
  if (engine && engine->Navigation() == this) engine->SetNavigation(nullptr);
  _parts.reset();
}

// A centre set by SetCenterColumn wins over the world's anchor. Callers check _parts first, and
// _world as well, since the anchor is read from it.
Vector2Int NavigationMesh::CenterColumn() const {
  if (_parts->Center) return *_parts->Center;
  const Vector3Int chunk = VoxelWorld::ChunkCoordOf(_world->AnchorPosition());
  return {chunk.x, chunk.z};
}

void NavigationMesh::Update() {
  if (!_parts) return;
  if (_world) {
    // Unscaled time, so tiles go on streaming while game time is slowed or stopped.
    const double now = Time::UnscaledTimeSinceStart();
    // While tiles wait for the worker (streaming in), look again as soon as it has room.
    const bool roomForBacklog = _parts->Tiles->HasBacklog() && _parts->Tiles->Pending() < TileWorkers;
    if (now >= _parts->NextScan || roomForBacklog) {
      _parts->NextScan = now + ScanInterval;
      _parts->Tiles->Update(*_world, CenterColumn(), Settings);
    } else {
      _parts->Tiles->TakeFinished();
    }
  }
  // After the tiles, so agents move on the mesh as it is this frame. It runs without a world too.
  _parts->Crowd->Update(Time::DeltaTime());
}

bool NavigationMesh::FindNearestPoint(Vector3 position, Vector3& onMesh, float maxDistance) const {
  if (!_parts) return false;
  // Half sizes again: a maxDistance of 3 searches 3 blocks to each side and 6 up and down.
  const float extents[3] = {maxDistance, 2.0f * maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (!_parts->Nearest(position, extents, ref, nearest)) return false;
  onMesh = SceneOf(nearest);
  return true;
}

// True only when the path reaches the polygon nearest to the target. On false the corners may
// still hold a way to the closest point reached, so callers must go by the result and not by
// whether corners is empty.
bool NavigationMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  if (!_parts) return false;
  const float extents[3] = {1.0f, 2.0f, 1.0f};
  dtPolyRef start = 0, goal = 0;
  float startPos[3], goalPos[3];
  if (!_parts->Nearest(from, extents, start, startPos)) return false;
  const bool goalOnMesh = _parts->Nearest(to, extents, goal, goalPos);
  if (!goalOnMesh) ToFloats(to, goalPos);
  dtPolyRef path[MaxPathPolys];
  int polys = 0;
  // Without a goal polygon the search runs from start to start and yields just that polygon. The
  // corners then lead to its point closest to the target.
  const dtStatus found =
      _parts->Query->findPath(start, goalOnMesh ? goal : start, startPos, goalPos, &_parts->Filter, path, &polys,
                              MaxPathPolys);
  if (dtStatusFailed(found) || polys == 0) return false;
  // A path that ends short of the goal polygon ends at the nearest point it reaches.
  float end[3];
  _parts->Query->closestPointOnPoly(path[polys - 1], goalPos, end, nullptr);
  float straight[MaxCorners * 3];
  int count = 0;
  _parts->Query->findStraightPath(startPos, end, path, polys, straight, nullptr, nullptr, &count, MaxCorners);
  for (int i = 0; i < count; ++i) corners.push_back(SceneOf(&straight[i * 3]));
  // The last polygon is compared as well as the status, which catches a path cut short by the
  // buffer.
  return goalOnMesh && path[polys - 1] == goal && !dtStatusDetail(found, DT_PARTIAL_RESULT);
}

// Tests for a straight walk over the mesh, not a view through the air: the ray crosses from
// polygon to polygon and stops at the mesh's edges. The target itself is not snapped to the mesh.
bool NavigationMesh::LineOfSight(Vector3 from, Vector3 to) const {
  if (!_parts) return false;
  const float extents[3] = {1.0f, 2.0f, 1.0f};
  dtPolyRef start = 0;
  float startPos[3], endPos[3];
  if (!_parts->Nearest(from, extents, start, startPos)) return false;
  ToFloats(to, endPos);
  float t = 0.0f, normal[3];
  dtPolyRef visited[MaxPathPolys];
  int count = 0;
  const dtStatus status =
      _parts->Query->raycast(start, startPos, endPos, &_parts->Filter, &t, normal, visited, &count, MaxPathPolys);
  // Detour leaves t at FLT_MAX when the ray gets to its end without meeting a wall; otherwise t is
  // the fraction of the way at which it hit.
  return dtStatusSucceed(status) && t == FLT_MAX;
}

bool NavigationMesh::HasTile(Vector2Int column) const { return _parts && _parts->Tiles->HasTile(column); }

bool NavigationMesh::TileIsCurrent(Vector2Int column) const {
  return _parts && _world && _parts->Tiles->IsCurrent(*_world, column, Settings);
}

int NavigationMesh::TileCount() const { return _parts ? _parts->Tiles->TileCount() : 0; }
int NavigationMesh::PendingTiles() const { return _parts ? _parts->Tiles->Pending() : 0; }

// Blocks the caller until the builds around the centre are done and taken in.
void NavigationMesh::FinishPendingTiles() {
  if (_parts && _world) _parts->Tiles->Finish(*_world, CenterColumn(), Settings);
}

void NavigationMesh::SetCenterColumn(Vector2Int column) {
  if (_parts) _parts->Center = column;
}

// Null once OnDestroy has run, which is why agents test the crowd as well as the mesh.
NavCrowd* NavigationMesh::Crowd() const { return _parts ? _parts->Crowd.get() : nullptr; }

// Null when the component has no engine or no mesh is registered with it.
NavigationMesh* NavigationOf(const Component& component) {
  Engine* engine = component.GetEngine();
  return engine ? engine->Navigation() : nullptr;
}

}  // namespace Stonemere
