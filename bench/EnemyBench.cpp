#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "NavBenchWorld.h"
#include "app/EnemiesBuilder.h"
#include "enemies/EnemyContent.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemySpawner.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace Stonemere {

// One engine frame with 50 of the game's enemies (both kinds, as content makes them) around a
// player walking a circle among them: their states, animators, agents and crowd, bodies and
// health bars, all on the main thread.
static void BM_Enemies50Frame(benchmark::State& state) {
  Bench::NavBenchWorld bench;
  Scene& scene = bench.ActiveScene();
  VoxelWorld& world = bench.Loaded.World;

  GameObject& player = scene.CreateObject("Player");
  player.AddComponent<Rigidbody>().IsKinematic = true;
  player.AddComponent<CapsuleCollider>().Height = 1.8f;
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  EnemySpawner* spawner = BuildEnemies(scene, world, player, &camera);
  if (!spawner) {
    state.SkipWithError("the enemies' content does not load");
    return;
  }
  spawner->SetEnabled(false);  // the bench places its own fifty
  const EnemyContent& content = *spawner->Content;
  int made = 0;
  for (int i = 0; made < 50 && i < 400; ++i) {
    const float angle = float(i) * 2.39996f, r = 3.0f + float(i % 9) * 1.5f;
    const double x = 8.0 + r * std::cos(angle), z = 8.0 + r * std::sin(angle);
    Vector3 feet;
    if (!bench.Mesh.FindNearestPoint({float(x), world.GetTerrainHeight({x, 0, z}), float(z)}, feet, 2.0f)) continue;
    if (spawner->SpawnAt(content.Kinds[std::size_t(made) % content.Kinds.size()], feet)) ++made;
  }
  if (made < 50) state.SkipWithError("not enough mesh for 50 enemies");

  double t = 0.0;
  const auto frame = [&] {
    t += 1.0 / 60.0;
    const double x = 8.0 + 6.0 * std::cos(t * 0.5), z = 8.0 + 6.0 * std::sin(t * 0.5);
    player.GetTransform().SetPosition({float(x), world.GetTerrainHeight({x, 0, z}) + 0.9f, float(z)});
    bench.Time.Advance(1.0 / 60.0);
    bench.GameEngine.RunFrame();
  };
  for (int warm = 0; warm < 120; ++warm) frame();  // seen, chasing and fighting by now
  for (auto _ : state) frame();
  int chasing = 0;
  for (EnemyManager* enemy : spawner->Enemies()) chasing += enemy->CurrentTarget ? 1 : 0;
  state.counters["enemies_with_target"] = chasing;
  bench.GameEngine.Scenes().UnloadAll();
}
BENCHMARK(BM_Enemies50Frame)->Unit(benchmark::kMicrosecond);

}  // namespace Stonemere
