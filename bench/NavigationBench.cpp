/*
 * Times navigation in three parts: building a tile from a snapshot, taking that snapshot, and
 * running whole frames with 50 agents. The first two generate four separate columns with their
 * neighbours before timing and then cycle through them, so a result averages over different
 * terrain. The crowd bench uses a finished world and mesh, places its agents on the mesh, and in
 * each timed frame sets destinations before it advances the clock and runs the engine.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "NavBenchWorld.h"
#include "platform/navigation/NavTileBuilder.h"
#include "platform/navigation/NavTileSnapshot.h"
#include "platform/navigation/NavigationAgent.h"

namespace Stonemere {

namespace {

using Bench::GenerateAround;
constexpr int MinRow = Bench::NavMinRow, MaxRow = Bench::NavMaxRow;
const std::vector<Vector2Int> Columns = {{0, 0}, {3, 1}, {-2, 4}, {5, -3}};

}  // namespace

// The worker's share of one tile: Recast and Detour on a snapshot of the column's chunks.
static void BM_NavTileBuild16HighColumn(benchmark::State& state) {
  Bench::LoadedWorld loaded;
  std::vector<NavTileSnapshot> snapshots;
  for (Vector2Int c : Columns) {
    GenerateAround(loaded.World, c, 1);
    // Snapshots are taken before the timed loop, so only the build itself is measured there.
    snapshots.push_back(NavTileSnapshot::Take(loaded.World, c, MinRow, MaxRow));
  }
  NavMeshSettings settings;
  std::size_t next = 0;
  int polygons = 0;
  for (auto _ : state) {
    NavTileData tile;
    std::string error;
    // SkipWithError marks the run as failed and ends the loop, but does not leave the function.
    if (!NavTileBuilder::Build(snapshots[next], settings, tile, error)) state.SkipWithError(error.c_str());
    polygons += tile.Polygons;
    next = (next + 1) % snapshots.size();
  }
  state.counters["polygons_per_tile"] = double(polygons) / double(state.iterations());
}
BENCHMARK(BM_NavTileBuild16HighColumn)->Unit(benchmark::kMillisecond);

// The main thread's share of one tile: copying (sharing) the chunks a worker reads.
static void BM_NavTileSnapshot16HighColumn(benchmark::State& state) {
  Bench::LoadedWorld loaded;
  for (Vector2Int c : Columns) GenerateAround(loaded.World, c, 1);
  std::size_t next = 0;
  for (auto _ : state) {
    NavTileSnapshot snapshot = NavTileSnapshot::Take(loaded.World, Columns[next], MinRow, MaxRow);
    benchmark::DoNotOptimize(snapshot);
    next = (next + 1) % Columns.size();
  }
}
BENCHMARK(BM_NavTileSnapshot16HighColumn)->Unit(benchmark::kMicrosecond);

// One frame of 50 agents pursuing a walking target over generated terrain: their destinations,
// the crowd with its avoidance, and the objects placed; the whole engine frame on the main thread.
static void BM_NavCrowdUpdate50Agents(benchmark::State& state) {
  Bench::NavBenchWorld bench;
  Engine& engine = bench.GameEngine;
  ManualClock* time = &bench.Time;
  Scene& scene = bench.ActiveScene();
  VoxelWorld& world = bench.Loaded.World;
  NavigationMesh& mesh = bench.Mesh;

  std::vector<NavigationAgent*> agents;
  // Guesses spiral around (8, 8) by the golden angle, at radii from 4 to 16; i = 9 gives 4 + 2 * 2
  // = 8. A guess with no mesh near it is dropped without counting, hence up to 400 tries for 50
  // agents.
  for (int i = 0; agents.size() < 50 && i < 400; ++i) {
    const float angle = float(i) * 2.39996f, r = 4.0f + float(i % 7) * 2.0f;
    const Vector3 guess{8.0f + r * std::cos(angle), world.GetTerrainHeight({8.0 + r * std::cos(angle), 0, 8.0 + r * std::sin(angle)}),
                        8.0f + r * std::sin(angle)};
    Vector3 onMesh;
    if (!mesh.FindNearestPoint(guess, onMesh, 2.0f)) continue;
    GameObject& enemy = scene.CreateObject("Enemy");
    enemy.GetTransform().SetPosition(onMesh);
    NavigationAgent& agent = enemy.AddComponent<NavigationAgent>();
    agent.updateRotation = false;
    agent.stoppingDistance = 1.5f;
    agents.push_back(&agent);
  }
  if (agents.size() < 50) state.SkipWithError("not enough mesh for 50 agents");
  // One untimed frame keeps whatever the new agents do on their first frame out of the
  // measurement.
  time->Advance(1.0 / 60.0);
  engine.RunFrame();

  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    // The target circles (8, 8) at radius 6 and half a radian per second, about 754 frames a lap.
    // Its height is filled in from the terrain below; if no mesh is near, no new destination is
    // set that frame.
    const Vector3 target{8.0f + 6.0f * float(std::cos(t * 0.5)), 0.0f, 8.0f + 6.0f * float(std::sin(t * 0.5))};
    Vector3 onMesh;
    if (mesh.FindNearestPoint({target.x, world.GetTerrainHeight({target.x, 0, target.z}), target.z}, onMesh, 2.0f))
      for (NavigationAgent* agent : agents) agent->SetDestination(onMesh);
    time->Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  int onMeshCount = 0;
  for (NavigationAgent* agent : agents) onMeshCount += agent->IsOnNavMesh() ? 1 : 0;
  state.counters["agents_on_mesh"] = onMeshCount;
  engine.Scenes().UnloadAll();
}
BENCHMARK(BM_NavCrowdUpdate50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace Stonemere
