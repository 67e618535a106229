/*
 * Times one physics step of 0.02 s with a driven player capsule and 50 other bodies, on two kinds
 * of ground. Both benches take their hills from HillTerrain: the first hands it to the collider as
 * a direct source, the second copies its solid cells into a voxel world and collides with that.
 * The shared routine then creates the same bodies in the same places, so the difference between
 * the results comes from the ground.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VoxelTerrainCollider.h"
#include "platform/physics/VoxelWorldCollision.h"
#include "platform/voxel/VoxelWorld.h"

using namespace Stonemere;

namespace {

// Rolling hills with a few one-block steps, like generated land.
class HillTerrain : public IVoxelCollisionSource {
 public:
  // The height stays within 4 to 12. At x = -10, z = 20 the waves sum to about -3.8, which floor
  // takes down to -4, so the height is 4 and y = 3 is the top solid cell.
  bool IsSolid(Vector3Int c) const override {
    const int height = 8 + int(std::floor(2.0 * std::sin(c.x * 0.2) + 2.0 * std::cos(c.z * 0.15)));
    return c.y < height;
  }
};

// The player capsule walking in circles plus 50 other bodies (spheres, capsules, boxes)
// resting and rolling on the terrain; one physics step per iteration.
void StepPlayerAnd50Bodies(benchmark::State& state, Scene& scene) {
  GameObject& player = scene.CreateObject("Player");
  player.GetTransform().SetPosition({0.5f, 14.0f, 0.5f});
  player.AddComponent<CapsuleCollider>().Friction = 0.0f;
  Rigidbody& playerBody = player.AddComponent<Rigidbody>();
  playerBody.FreezeRotation(true);
  playerBody.UseGravity = false;

  for (int i = 0; i < 50; ++i) {
    GameObject& o = scene.CreateObject("Body");
    // A grid of 10 by 5 with 2.5 between neighbours, so no two bodies start overlapping. Body 37
    // is a capsule at (5.5, 15, 1.5).
    o.GetTransform().SetPosition({float(i % 10) * 2.5f - 12.0f, 14.0f + float(i % 3), float(i / 10) * 2.5f - 6.0f});
    if (i % 3 == 0)
      o.AddComponent<SphereCollider>().Radius = 0.4f;
    else if (i % 3 == 1)
      o.AddComponent<CapsuleCollider>();
    else
      o.AddComponent<BoxCollider>().Size = {0.8f, 0.8f, 0.8f};
    o.AddComponent<Rigidbody>().FreezeRotation(true);
  }
  // Let everything land first.
  PhysicsWorld& physics = scene.GetEngine().Physics();
  // 150 steps of 0.02 s are 3 simulated seconds, left untimed.
  for (int i = 0; i < 150; ++i) physics.Step(0.02f);

  float t = 0.0f;
  for (auto _ : state) {
    t += 0.02f;
    // The player's own gravity is off, so each step takes 9.81 * 0.02, about 0.196, from the
    // vertical speed. Keeping the old y lets the fall build up and keeps what the last step's
    // contacts did to it.
    playerBody.Velocity = {5.0f * std::cos(t), playerBody.Velocity.y - 9.81f * 0.02f, 5.0f * std::sin(t)};
    physics.Step(0.02f);
  }
}

}  // namespace

static void BM_PhysicsStepPlayerAnd50Bodies(benchmark::State& state) {
  Engine engine(std::make_unique<ManualClock>());
  Scene& scene = engine.Scenes().ActiveScene();
  HillTerrain terrain;
  scene.CreateObject("Terrain").AddComponent<VoxelTerrainCollider>().SetSource(&terrain);
  StepPlayerAnd50Bodies(state, scene);
  // The terrain is declared after the engine and is destroyed first, so the scenes go now, while
  // the collider's source still exists.
  engine.Scenes().UnloadAll();
}
BENCHMARK(BM_PhysicsStepPlayerAnd50Bodies)->Unit(benchmark::kMicrosecond);

// The same on loaded chunks of a voxel world, through the world's own solid-cell query.
static void BM_PhysicsStepPlayerAnd50BodiesOnVoxelWorld(benchmark::State& state) {
  Engine engine(std::make_unique<ManualClock>());
  Scene& scene = engine.Scenes().ActiveScene();
  VoxelWorld& world = scene.CreateObject("World").AddComponent<VoxelWorld>();
  std::string error;
  world.BlockTypes().LoadText(R"({"Blocks": [{"Name": "Stone"}]})", "bench blocks", error);
  const int stone = world.BlockTypes().Find("Stone");
  HillTerrain hills;
  Voxel solid;
  solid.Type = std::uint16_t(stone);
  solid.Opacity = 15;
  // Fills 64 x 64 columns around the origin; 16 cells of height are enough, as the hills reach at
  // most 12.
  for (int x = -32; x < 32; ++x)
    for (int z = -32; z < 32; ++z)
      for (int y = 0; y < 16; ++y)
        if (hills.IsSolid({x, y, z})) world.SetVoxel({x, y, z}, solid, false);
  scene.CreateObject("Terrain").AddComponent<VoxelWorldCollision>().SetWorld(world);
  StepPlayerAnd50Bodies(state, scene);
  engine.Scenes().UnloadAll();
}
BENCHMARK(BM_PhysicsStepPlayerAnd50BodiesOnVoxelWorld)->Unit(benchmark::kMicrosecond);
