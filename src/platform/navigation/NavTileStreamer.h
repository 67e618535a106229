#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/WorkerPool.h"
#include "platform/math/Vector2.h"
#include "platform/navigation/NavMeshSettings.h"

class dtNavMesh;

namespace Stonemere {

class VoxelWorld;
struct NavTileData;

// Keeps the navigation tiles around a centre column as new as their chunks. Each tile
// remembers a signature of the chunks it was built from (their revisions, over its column and
// the neighbours it reads a border of); a tile whose chunks changed, or that is missing, is
// built again on the worker from a snapshot. Finished tiles replace the old ones when the
// main thread drains the worker's completions; tiles far from the centre are dropped.
class NavTileStreamer {
 public:
  // Tiles the mesh holds, and the radius whose tiles (with the ring kept beyond it) fit them.
  static constexpr int MaxTiles = 1024;
  static constexpr int MaxTileRadius = 14;

  NavTileStreamer(dtNavMesh& mesh, int threads);
  NavTileStreamer(const NavTileStreamer&) = delete;
  ~NavTileStreamer();

  // Takes finished tiles in, then schedules builds for changed tiles, nearest first.
  void Update(const VoxelWorld& world, Vector2Int center, const NavMeshSettings& settings);
  // Takes finished tiles in only (between scans).
  void TakeFinished();
  // Tools and tests only: waits until every tile around the centre is current.
  void Finish(const VoxelWorld& world, Vector2Int center, const NavMeshSettings& settings);

  bool HasTile(Vector2Int column) const;
  bool IsCurrent(const VoxelWorld& world, Vector2Int column, const NavMeshSettings& settings) const;
  int TileCount() const;
  int Pending() const { return _building; }
  // The last scan left changed tiles for later: the worker had all the builds it takes.
  bool HasBacklog() const { return _backlog; }

 private:
  struct TileState {
    std::uint64_t Built = 0;     // signature of the chunks the tile in the mesh came from
    std::uint64_t Building = 0;  // signature of the build on the worker, 0 when none
    bool InMesh = false;
  };
  // The chunk signatures of the columns of a square, read once per scan.
  struct ColumnGrid {
    Vector2Int Min{};
    int Side = 0;
    std::vector<std::uint64_t> Signatures;
    static ColumnGrid Around(const VoxelWorld& world, Vector2Int center, int radius, const NavMeshSettings& s);
    std::uint64_t Of(Vector2Int column) const;
  };
  static std::uint64_t Key(Vector2Int column);
  static std::uint64_t ColumnSignature(const VoxelWorld& world, Vector2Int column, const NavMeshSettings& s);
  static std::uint64_t TileSignature(const ColumnGrid& grid, Vector2Int column);
  void Schedule(const VoxelWorld& world, Vector2Int center, const NavMeshSettings& settings);
  void Submit(const VoxelWorld& world, Vector2Int column, std::uint64_t signature, const NavMeshSettings& s,
              double priority);
  void TakeTile(NavTileData& tile, std::uint64_t signature, bool built, const std::string& error);
  void RemoveTile(Vector2Int column);
  void DropFarTiles(Vector2Int center, int radius);

  dtNavMesh& _mesh;
  std::unordered_map<std::uint64_t, TileState> _tiles;
  Vector2Int _center{};
  int _keepRadius = 0;
  int _building = 0;
  bool _backlog = false;
  // Last: stopped first, so no completion outlives what it reports to.
  WorkerPool _pool;
};

}  // namespace Stonemere
