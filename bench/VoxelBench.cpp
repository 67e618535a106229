/*
 * Measures the voxel world's main costs: casting rays, querying and generating terrain, saving and
 * loading chunks, and heap use per chunk. The ray, height, painting and generation benchmarks
 * share one region that is built on first use and kept, while the storage and memory ones make
 * their own worlds so that earlier chunks do not count. Wherever a world is given a store, the
 * store is detached again before it is closed or destroyed. Setup that would distort a storage
 * figure runs with the timer paused, and the memory figures come from heap readings taken before
 * and after filling a world.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchWorld.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "platform/voxel/TerrainGeneratorBase.h"
#include "platform/voxel/VoxelBlockPool.h"
#include "platform/voxel/VoxelWorld.h"
#include "world/EarthTerrain.h"
#include "world/WorldContentLoader.h"

using namespace Stonemere;
using namespace Stonemere::Bench;

namespace {


// 256 x 96 x 256 cells of generated terrain around the origin, made once.
LoadedWorld& TerrainRegion() {
  // The static's initialiser runs once, so whichever benchmark asks first pays for the 6 x 16 x 16
  // = 1,536 chunks. The region is never deleted, so no teardown runs at exit. Chunk rows -2 to 3
  // cover heights -32 to 63.
  static LoadedWorld* region = [] {
    auto* w = new LoadedWorld();
    for (int cy = -2; cy < 4; ++cy)
      for (int cz = -8; cz < 8; ++cz)
        for (int cx = -8; cx < 8; ++cx) w->World.GetOrCreateChunk({cx, cy, cz});
    return w;
  }();
  return *region;
}

// The rays of both ray benchmarks: long diagonals across the region, never stopped
// (minimum opacity above any voxel's), so every cell on the way is visited.
struct BenchRay {
  Vector3d Origin;
  Vector3 Direction;
  double Length;
  // Cell boundaries crossed between start and end, worked out beforehand so that counting costs
  // the timed loops one addition per ray.
  long long Steps;
};

std::vector<BenchRay> Rays() {
  std::vector<BenchRay> rays;
  for (int i = 0; i < 64; ++i) {
    // Headings advance by an eighth of a turn, and the extra 0.1 keeps them off the x and z axes.
    // The slope varies with i and is exactly zero for the first ray.
    const double a = i * 0.7853981 + 0.1, e = std::sin(i * 1.3) * 0.25;
    const Vector3 d = Vector3{float(std::cos(a)), float(e), float(std::sin(a))}.Normalized();
    // Starts 100 cells out on the side opposite the heading, so a ray of length 200 passes over
    // the middle and ends near 100 on the far side.
    const Vector3d o{std::cos(a + 3.14159) * 100.0, 16.0 + 10.0 * std::sin(i), std::sin(a + 3.14159) * 100.0};
    const double length = 200.0;
    const Vector3d end = o + Vector3d(d) * length;
    // Each step crosses one face, so the count is the sum of the cell differences per axis. From
    // (0.5, 0.5, 0.5) to (3.2, 0.5, -1.5) it is 3 + 0 + 2 = 5; floor puts -1.5 in cell -2, where a
    // plain cast would give -1.
    const long long steps = std::llabs((long long)std::floor(end.x) - (long long)std::floor(o.x)) +
                            std::llabs((long long)std::floor(end.y) - (long long)std::floor(o.y)) +
                            std::llabs((long long)std::floor(end.z) - (long long)std::floor(o.z));
    rays.push_back({o, d, length, steps});
  }
  return rays;
}

void BM_RayCastTerrain(benchmark::State& state) {
  VoxelWorld& world = TerrainRegion().World;
  const std::vector<BenchRay> rays = Rays();
  long long steps = 0;
  for (auto _ : state) {
    for (const BenchRay& r : rays) {
      VoxelHit hit;
      benchmark::DoNotOptimize(world.RayCast(r.Origin, r.Direction, hit, float(r.Length), 16));
      steps += r.Steps;
    }
  }
  // Items are cells walked, not rays, which makes the rate comparable with the flat array's.
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_RayCastTerrain)->Unit(benchmark::kMicrosecond);

// The yardstick: the same rays through one flat 256^3 array with a plain grid traversal.
void BM_RayCastFlatArray(benchmark::State& state) {
  constexpr int N = 256;
  std::vector<std::uint16_t> cells(std::size_t(N) * N * N);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = std::uint16_t((i * 2654435761u) >> 30 == 0);
  const std::vector<BenchRay> rays = Rays();
  long long steps = 0, solid = 0;
  for (auto _ : state) {
    for (const BenchRay& r : rays) {
      // Shifts the rays into the array's 0 to 255 range: a start at x = -100 becomes 28.
      const double o[3] = {r.Origin.x + 128, r.Origin.y + 64, r.Origin.z + 128};
      const double d[3] = {r.Direction.x, r.Direction.y, r.Direction.z};
      int c[3], step[3];
      double tMax[3], tDelta[3];
      for (int a = 0; a < 3; ++a) {
        c[a] = int(std::floor(o[a]));
        step[a] = d[a] > 0 ? 1 : -1;
        // An axis the ray does not move along gets infinity, so it is never chosen below; the
        // first ray needs this for y.
        tDelta[a] = d[a] != 0 ? std::fabs(1.0 / d[a]) : INFINITY;
        // Distance along the ray to the first boundary on this axis. At 2.3 with direction 0.5,
        // tDelta is 2 and the boundary at 3 is (3 - 2.3) * 2 = 1.4 away; with direction -0.5 the
        // boundary at 2 is 0.6 away.
        tMax[a] = d[a] > 0 ? (c[a] + 1 - o[a]) * tDelta[a] : (d[a] < 0 ? (o[a] - c[a]) * tDelta[a] : INFINITY);
      }
      for (;;) {
        solid += cells[std::size_t(((c[1] & 255) * N + (c[2] & 255)) * N + (c[0] & 255))];
        // The axis with the nearest boundary is crossed next, so the walk enters cells in order
        // and skips none.
        const int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        // Tested before stepping, so a cell that begins beyond the ray's end is not read.
        if (tMax[a] > r.Length) break;
        c[a] += step[a];
        tMax[a] += tDelta[a];
      }
      steps += r.Steps;
    }
    // Keeps the sum alive; without a use of it the compiler could drop the array reads.
    benchmark::DoNotOptimize(solid);
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_RayCastFlatArray)->Unit(benchmark::kMicrosecond);

void TerrainHeight(benchmark::State& state, bool cache) {
  LoadedWorld& w = TerrainRegion();
  // Works on a copy, so changing CacheDraws leaves the shared region's generator as it was.
  EarthTerrain terrain = w.Terrain;
  terrain.CacheDraws = cache;
  double x = 0;
  for (auto _ : state) {
    float altitude, moisture;
    terrain.GetHeightAndMoisture(x, x * 0.37, altitude, moisture);
    benchmark::DoNotOptimize(altitude);
    // Moves on one column per query, so no point is asked for twice.
    x += 1.0;
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_TerrainHeight(benchmark::State& state) { TerrainHeight(state, true); }
void BM_TerrainHeightGeneratorPerQuery(benchmark::State& state) { TerrainHeight(state, false); }
BENCHMARK(BM_TerrainHeight);
BENCHMARK(BM_TerrainHeightGeneratorPerQuery);

// PaintChunk with the height queries of its 256 columns, on surface chunks across the map.
void BM_PaintChunk(benchmark::State& state) {
  LoadedWorld& w = TerrainRegion();
  TerrainGeneratorBase* terrain = w.World.TerrainGenerator();
  int i = 0;
  for (auto _ : state) {
    // Walks a 64 x 64 square of chunks at one height, from -32 to 31 each way, and repeats after
    // 4,096: i = 65 gives x = -31, z = -31.
    Chunk chunk({(i % 64) - 32, 1, (i / 64) % 64 - 32});
    benchmark::DoNotOptimize(terrain->PaintChunk(chunk));
    // Empties the shared main context after each paint so nothing builds up over the iterations;
    // its cost is part of the figure.
    w.World.Generation().MainContext().Clear();
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintChunk)->Unit(benchmark::kMicrosecond);

// Caves, painting and the clean-up: what a worker does for one chunk.
void BM_GenerateChunk(benchmark::State& state) {
  LoadedWorld& w = TerrainRegion();
  int i = 0;
  for (auto _ : state) {
    // The height cycles through chunk rows 0, 1 and 2 while x advances: i = 4 gives (-28, 1, -32).
    // The result is dropped each time and not added to the region.
    GeneratedChunk g = w.World.Generation().GenerateNow({(i % 64) - 32, i % 3, (i / 64) % 64 - 32});
    benchmark::DoNotOptimize(g.Result.get());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateChunk)->Unit(benchmark::kMicrosecond);

void BM_WorldSave1000Chunks(benchmark::State& state) {
  const std::filesystem::path file = BenchDatabase();
  LoadedWorld w;
  ChangeThousandChunks(w.World);
  SqliteWorldStore store;
  std::string error;
  store.Open(file, error);
  w.World.SetStore(&store);
  for (auto _ : state) {
    state.PauseTiming();
    // Marks every chunk as changed again; otherwise only the first iteration would have the full
    // set to write.
    w.World.ForEachChunk([](const Chunk& c) { const_cast<Chunk&>(c).SavedRevision = c.Revision - 1; });
    state.ResumeTiming();
    if (!w.World.SaveWorld()) state.SkipWithError("save failed");
  }
  w.World.SetStore(nullptr);
  store.Close();
  RemoveDatabase(file);
}
BENCHMARK(BM_WorldSave1000Chunks)->Unit(benchmark::kMillisecond);

void BM_WorldLoad1000Chunks(benchmark::State& state) {
  const std::filesystem::path file = BenchDatabase();
  {
    // Fills the database once, untimed. The block ends this world and store before a second store
    // opens the same file.
    LoadedWorld w;
    ChangeThousandChunks(w.World);
    SqliteWorldStore store;
    std::string error;
    store.Open(file, error);
    w.World.SetStore(&store);
    w.World.SaveWorld();
    w.World.SetStore(nullptr);
  }
  SqliteWorldStore store;
  std::string error;
  store.Open(file, error);
  for (auto _ : state) {
    state.PauseTiming();
    // A new world each time, so the chunks must come through the store and are not found already
    // in memory.
    auto w = std::make_unique<LoadedWorld>();
    state.ResumeTiming();
    w->World.SetStore(&store);
    // The digits of i give the position, so 1,000 different chunks are asked for: i = 347 gives
    // (2, 1, -1).
    for (int i = 0; i < 1000; ++i) w->World.GetOrCreateChunk({i % 10 - 5, i / 100 - 2, (i / 10) % 10 - 5});
    state.PauseTiming();
    if (w->World.ChunkCount() != 1000) state.SkipWithError("not every chunk loaded");
    w->World.SetStore(nullptr);
    // Destroyed while paused, so freeing 1,000 chunks does not count as loading.
    w.reset();
    state.ResumeTiming();
  }
  store.Close();
  RemoveDatabase(file);
}
BENCHMARK(BM_WorldLoad1000Chunks)->Unit(benchmark::kMillisecond);

// Heap bytes per loaded chunk: the chunk with its voxels and its place in the world's map.
void BM_ChunkMemory(benchmark::State& state) {
  double perChunk = 0;
  for (auto _ : state) {
    VoxelWorld world;
    // Read after the world is constructed, which leaves its fixed cost out of the per-chunk
    // figure.
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i) world.AdoptChunk(std::make_unique<Chunk>(Vector3Int{i % 10, i / 100, (i / 10) % 10}));
    // Takes and drops the list of changed chunks, so its memory is not counted as part of the
    // chunks.
    world.TakeChangedChunks();
    const std::size_t after = mallinfo2().uordblks;
    perChunk = double(after - before) / 1000.0;
  }
  state.counters["bytes_per_chunk"] = perChunk;
}
BENCHMARK(BM_ChunkMemory)->Iterations(3);

// Heap bytes per loaded chunk of generated terrain: 16 x 16 columns from the lowest to the
// highest chunk the terrain fills, as a player's surroundings hold them (sky, ground, rock).
void BM_TerrainChunkMemory(benchmark::State& state) {
  double perChunk = 0, ownStorage = 0;
  for (auto _ : state) {
    auto w = std::make_unique<LoadedWorld>();
    TerrainGeneratorBase* terrain = w->World.TerrainGenerator();
    // Floor rounds downwards for negative heights too: -20 / 16 = -1.25 gives row -2, which holds
    // cells -32 to -17. Truncation would give -1 and miss it.
    const int lowest = int(std::floor(terrain->minHeight / 16.0f)), highest = int(std::floor(terrain->maxHeight / 16.0f));
    VoxelBlockPool::ReleaseSpares();  // spare blocks of earlier benchmarks are not this world's
    const std::size_t before = mallinfo2().uordblks;
    for (int cy = lowest; cy <= highest; ++cy)
      for (int cz = -8; cz < 8; ++cz)
        for (int cx = -8; cx < 8; ++cx) w->World.GetOrCreateChunk({cx, cy, cz});
    w->World.TakeChangedChunks();
    const double chunks = double(w->World.ChunkCount());
    perChunk = double(mallinfo2().uordblks - before) / chunks;
    std::size_t owning = 0;
    // Counts the chunks that are not uniform; 300 of 1,200 would be reported as a share of 0.25.
    w->World.ForEachChunk([&](const Chunk& c) { owning += c.IsUniform() ? 0 : 1; });
    ownStorage = double(owning) / chunks;
  }
  state.counters["bytes_per_chunk"] = perChunk;
  state.counters["share_with_own_storage"] = ownStorage;
}
BENCHMARK(BM_TerrainChunkMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
