/*
 * Keeps a Detour mesh in step with the voxel world by comparing signatures of chunk revisions.
 * Schedule finds columns whose signature differs from the one last built, and Submit hands a
 * snapshot of each to the worker pool. The pool gives back a completion that runs TakeTile when
 * the owner drains it, and only there do new tiles enter the mesh. The _tiles map links the two
 * ends: a result counts only while its column still waits for that very signature.
 */
#include "platform/navigation/NavTileStreamer.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/navigation/NavTileBuilder.h"
#include "platform/navigation/NavTileSnapshot.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
// Builds handed to the worker at once; more would only wait there, with older snapshots.
constexpr int MaxBuildsInFlight = 4;
// Finished tiles taken in per frame: adding one links it to its neighbours, a few dozen microseconds.
constexpr int MaxTilesTakenPerFrame = 8;

// The running hash is shifted into each step, so the order of the values matters as well as the
// values themselves.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash;
}
}  // namespace

NavTileStreamer::NavTileStreamer(dtNavMesh& mesh, int threads) : _mesh(mesh), _pool(threads) {}

// Completions capture this and touch the mesh and _tiles, so the pool is shut down before those
// go.
NavTileStreamer::~NavTileStreamer() { _pool.Shutdown(); }

// Packs x into the high half and y into the low half. The cast to 32 bits first keeps a negative y
// from spilling its sign into x: (2, -1) becomes 0x00000002FFFFFFFF. DropFarTiles unpacks it
// again.
std::uint64_t NavTileStreamer::Key(Vector2Int column) {
  return (std::uint64_t(std::uint32_t(column.x)) << 32) | std::uint32_t(column.y);
}

std::uint64_t NavTileStreamer::ColumnSignature(const VoxelWorld& world, Vector2Int column,
                                               const NavMeshSettings& s) {
  std::uint64_t hash = 0;
  bool loaded = false;
  for (int y = s.MinChunkY; y <= s.MaxChunkY; ++y) {
    const Chunk* chunk = world.GetChunk({column.x, y, column.y});
    loaded = loaded || chunk;
    // The + 1 tells a loaded chunk at revision 0 from one that is not loaded, which mixes in 0.
    hash = Mix(hash, chunk ? std::uint64_t(chunk->Revision) + 1 : 0);
  }
  // Zero is kept for a column with no chunk loaded.
  return loaded ? (hash == 0 ? 1 : hash) : 0;
}

// Zero when the column has no chunk loaded: there is no tile to have. Else a mix of the
// signatures of the column and of the neighbours it reads a border of.
std::uint64_t NavTileStreamer::TileSignature(const ColumnGrid& grid, Vector2Int column) {
  if (grid.Of(column) == 0) return 0;
  std::uint64_t hash = 1;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) hash = Mix(hash, grid.Of({column.x + dx, column.y + dz}));
  // Zero is taken: as a signature it means nothing is loaded, and in TileState::Building it means
  // no build is running.
  return hash == 0 ? 1 : hash;
}

NavTileStreamer::ColumnGrid NavTileStreamer::ColumnGrid::Around(const VoxelWorld& world, Vector2Int center,
                                                                int radius, const NavMeshSettings& s) {
  ColumnGrid grid;
  grid.Min = {center.x - radius, center.y - radius};
  grid.Side = 2 * radius + 1;
  grid.Signatures.resize(std::size_t(grid.Side * grid.Side));
  for (int z = 0; z < grid.Side; ++z)
    for (int x = 0; x < grid.Side; ++x)
      grid.Signatures[std::size_t(z * grid.Side + x)] = ColumnSignature(world, {grid.Min.x + x, grid.Min.y + z}, s);
  return grid;
}

// A column outside the square reads as not loaded, so a grid must reach one column beyond each
// tile whose signature is asked for.
std::uint64_t NavTileStreamer::ColumnGrid::Of(Vector2Int column) const {
  const int x = column.x - Min.x, z = column.y - Min.y;
  if (x < 0 || z < 0 || x >= Side || z >= Side) return 0;
  return Signatures[std::size_t(z * Side + x)];
}

// Finished tiles come first: each one taken in lowers _building and so makes room for a new build
// in the same call.
void NavTileStreamer::Update(const VoxelWorld& world, Vector2Int center, const NavMeshSettings& settings) {
  _pool.DrainCompleted(MaxTilesTakenPerFrame);
  Schedule(world, center, settings);
}

void NavTileStreamer::TakeFinished() { _pool.DrainCompleted(MaxTilesTakenPerFrame); }

// One scan starts only as many builds as fit in flight, so it repeats until a scan leaves none
// running. With nine stale tiles the rounds build 4, 4 and 1, and a fourth scan ends the loop. A
// tile that fails to build does not keep it going, since TakeTile records its signature as built.
void NavTileStreamer::Finish(const VoxelWorld& world, Vector2Int center, const NavMeshSettings& settings) {
  for (;;) {
    Schedule(world, center, settings);
    if (_building == 0) return;
    _pool.WaitUntilIdle();
    _pool.DrainCompleted(1 << 20);
  }
}

void NavTileStreamer::Schedule(const VoxelWorld& world, Vector2Int center, const NavMeshSettings& settings) {
  const int r = std::clamp(settings.TileRadius, 0, MaxTileRadius);
  // At the largest radius of 14 the kept square is 31 columns wide, 961 tiles, which fits the
  // 1,024 of the mesh.
  static_assert((2 * MaxTileRadius + 3) * (2 * MaxTileRadius + 3) <= MaxTiles);
  _backlog = false;
  _center = center;
  // Tiles are built up to r but kept up to r + 1, so a centre that steps over a chunk border and
  // back does not lose a ring of tiles each time.
  _keepRadius = r + 1;
  DropFarTiles(center, _keepRadius);
  // One column wider than the tiles built, as the signature of an outermost tile includes its
  // neighbours.
  const ColumnGrid grid = ColumnGrid::Around(world, center, r + 1, settings);
  // Nearest first, so the ground around the player is walkable before the far rings.
  for (int ring = 0; ring <= r && _building < MaxBuildsInFlight; ++ring)
    for (int dz = -ring; dz <= ring; ++dz)
      for (int dx = -ring; dx <= ring; ++dx) {
        // Only the rim of the square belongs to this ring; the inside was covered by smaller
        // rings. Ring 2 visits 16 of its 25 columns.
        if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
        const Vector2Int column{center.x + dx, center.y + dz};
        TileState& state = _tiles[Key(column)];
        // One build per column at a time. If its chunks change meanwhile, the finished tile
        // carries the older signature and a later scan builds it again.
        if (state.Building != 0) continue;
        const std::uint64_t signature = TileSignature(grid, column);
        if (signature == state.Built) continue;
        // Built is not zero here, so the column was built before and all its chunks have since
        // been unloaded.
        if (signature == 0) {
          RemoveTile(column);
          state.Built = 0;
          continue;
        }
        if (_building >= MaxBuildsInFlight) {
          _backlog = true;
          return;
        }
        Submit(world, column, signature, settings, double(ring));
      }
}

void NavTileStreamer::Submit(const VoxelWorld& world, Vector2Int column, std::uint64_t signature,
                             const NavMeshSettings& s, double priority) {
  // Taken on the calling thread in the same scan that computed the signature, so the signature
  // describes the chunks the worker will read.
  auto snapshot = std::make_shared<NavTileSnapshot>(NavTileSnapshot::Take(world, column, s.MinChunkY, s.MaxChunkY));
  _tiles[Key(column)].Building = signature;
  ++_building;
  _pool.Submit(
      [this, snapshot, s, signature]() mutable -> WorkerPool::Completion {
        auto tile = std::make_shared<NavTileData>();
        auto error = std::make_shared<std::string>();
        const bool built = NavTileBuilder::Build(*snapshot, s, *tile, *error);
        snapshot.reset();  // its chunk copies let go of their voxels here, off the main thread
        return [this, tile, error, built, signature] { TakeTile(*tile, signature, built, *error); };
      },
      priority);
}

void NavTileStreamer::TakeTile(NavTileData& tile, std::uint64_t signature, bool built, const std::string& error) {
  // Counted down before the check below, since a build whose column was dropped also took up a
  // place.
  --_building;
  const Vector2Int column = tile.Column;
  auto it = _tiles.find(Key(column));
  if (it == _tiles.end() || it->second.Building != signature) return;  // dropped while it was built
  it->second.Building = 0;
  // Not tried again until its chunks change: the same voxels would fail the same way.
  it->second.Built = signature;
  if (!built) {
    Log::Warning("Navigation: the tile of chunk column (" + std::to_string(column.x) + ", " +
                 std::to_string(column.y) + ") was not built: " + error);
    return;
  }
  // The old tile has to go first, because Detour refuses a tile where one already stands. A column
  // with nothing walkable ends here with no tile.
  RemoveTile(column);
  if (!tile.Data) return;
  dtTileRef ref = 0;
  // The flag makes the mesh free the bytes when the tile is removed, but only once it has accepted
  // them. After a refusal tile.Data still owns them, hence the release only on success.
  const dtStatus status = _mesh.addTile(tile.Data.get(), tile.Size, DT_TILE_FREE_DATA, 0, &ref);
  if (dtStatusFailed(status)) {
    Log::Warning("Navigation: the tile of chunk column (" + std::to_string(column.x) + ", " +
                 std::to_string(column.y) + ") did not fit the mesh (" + std::to_string(tile.Polygons) +
                 " polygons)");
    return;
  }
  tile.Data.release();  // the mesh frees it with the tile
  it->second.InMesh = true;
}

// Takes the tile out of the mesh but keeps the column's state; setting Built is left to the
// caller.
void NavTileStreamer::RemoveTile(Vector2Int column) {
  auto it = _tiles.find(Key(column));
  if (it == _tiles.end() || !it->second.InMesh) return;
  const dtTileRef ref = _mesh.getTileRefAt(column.x, column.y, 0);
  if (ref) _mesh.removeTile(ref, nullptr, nullptr);
  it->second.InMesh = false;
}

// Distance is the larger of the two axis offsets, so the kept area is a square. Erasing the whole
// state also forgets the signature, so a column that comes back into range is built afresh.
void NavTileStreamer::DropFarTiles(Vector2Int center, int radius) {
  for (auto it = _tiles.begin(); it != _tiles.end();) {
    const int x = int(std::int32_t(std::uint32_t(it->first >> 32)));
    const int z = int(std::int32_t(std::uint32_t(it->first)));
    if (std::max(std::abs(x - center.x), std::abs(z - center.y)) <= radius) {
      ++it;
      continue;
    }
    if (it->second.InMesh) {
      const dtTileRef ref = _mesh.getTileRefAt(x, z, 0);
      if (ref) _mesh.removeTile(ref, nullptr, nullptr);
    }
    // A build still on the worker finds its state gone and is dropped.
    it = _tiles.erase(it);
  }
}

bool NavTileStreamer::HasTile(Vector2Int column) const {
  auto it = _tiles.find(Key(column));
  return it != _tiles.end() && it->second.InMesh;
}

// Radius 1 covers the column and its eight neighbours, all that the signature reads. True does not
// mean there is a tile: a column with nothing walkable or a refused build also has its signature
// recorded.
bool NavTileStreamer::IsCurrent(const VoxelWorld& world, Vector2Int column, const NavMeshSettings& settings) const {
  auto it = _tiles.find(Key(column));
  const std::uint64_t signature = TileSignature(ColumnGrid::Around(world, column, 1, settings), column);
  return it == _tiles.end() ? signature == 0 : it->second.Built == signature;
}

int NavTileStreamer::TileCount() const {
  return int(std::count_if(_tiles.begin(), _tiles.end(), [](const auto& t) { return t.second.InMesh; }));
}

}  // namespace Stonemere
