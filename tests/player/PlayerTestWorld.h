/*
 * Builds the scene the player tests share: a voxel world with three block types, its collision, an
 * input the test writes to, a camera and, on request, the player rig. SetUp prepares all but the
 * player; a test then places blocks, calls SpawnPlayer and advances time with Run. Until a rig is
 * built player is null, so Feet must not be called earlier.
 */
#pragma once
#include <functional>
#include <string>

#include "app/PlayerRig.h"
#include "input/InputControllerBase.h"
#include "platform/physics/VoxelWorldCollision.h"
#include "platform/render/Camera.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/PlayerManager.h"
#include "support/EngineTest.h"

namespace Stonemere::Testing {

// An input controller whose state the test writes directly.
class ScriptedInput : public InputControllerBase {
 public:
  // Both updates are empty, so a field keeps what the test wrote until the test or the player
  // changes it.
  void UpdateInputState() override {}
  void LatedUpdateInputState() override {}
};

// A small hand-built voxel world with physics, a camera, a scripted input and the player rig.
class PlayerTestWorld : public EngineTest {
 protected:
  void SetUp() override {
    GameObject& worldObject = Create("World");
    world = &worldObject.AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(world->BlockTypes().LoadText(R"({"Blocks": [
      {"Name": "Stone", "Sounds": {"Footfall": "step_stone", "Landing": "land"}},
      {"Name": "Grass", "Sounds": {"Footfall": "step_grass", "Landing": "land"}},
      {"Name": "Water", "Render": "Water", "Opacity": 2, "Solid": false, "WaterHeight": 15, "DiveColor": [10, 20, 200, 160]}
    ]})", "test blocks", error)) << error;
    stone = world->BlockTypes().Find("Stone");
    grass = world->BlockTypes().Find("Grass");
    water = world->BlockTypes().Find("Water");
    world->initialized = true;
    Create("Terrain").AddComponent<VoxelWorldCollision>().SetWorld(*world);
    GameObject& inputObject = Create("Input");
    input = &inputObject.AddComponent<ScriptedInput>();
    input->Initialized = true;
    input->enabled(true);
    GameObject& cameraObject = Create("Main Camera");
    camera = &cameraObject.AddComponent<Camera>();
  }

  // Places the player with its feet at `feet` and runs frames until the chunk wait has let it go.
  PlayerManager& SpawnPlayer(Vector3 feet, const std::function<void(PlayerManager&)>& beforeStart = {}) {
    // MarkAllRendered reaches existing chunks only, so the chunk at the feet is created first; an
    // undrawn one would keep the player held.
    world->GetOrCreateChunk(VoxelWorld::ChunkCoordOf({feet.x, feet.y, feet.z}));
    MarkAllRendered();
    player = &BuildPlayerRig(scene(), world, camera, feet + Vector3{0.0f, 0.9f, 0.0f});
    player->StartOnFlat = false;
    player->SetInputController(input);
    // Runs after the rig exists but before its first frame, for settings that frame may already
    // use.
    if (beforeStart) beforeStart(*player);
    Step(2, 0.02);
    return *player;
  }

  void MarkAllRendered() {
    // Collects the coordinates first, so that no chunk is marked while the world is still
    // iterating over its chunks.
    std::vector<Vector3Int> coords;
    world->ForEachChunk([&](const Chunk& c) { coords.push_back(c.Coord()); });
    for (Vector3Int c : coords) world->MarkChunkRendered(c);
  }
  void Floor(int x0, int x1, int y, int z0, int z1, int type) {
    // Both ends count: -4 to 4 covers 9 cells.
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) Put(x, y, z, type);
  }
  void Put(int x, int y, int z, int type, float amount = 1.0f) {
    // Adding 0.5 aims at the middle of the cell, away from its borders.
    world->VoxelPlace({x + 0.5, y + 0.5, z + 0.5}, type, Color32{}, amount);
  }
  Vector3 Feet() const { return player->GetTransform().Position() - Vector3{0.0f, 0.9f, 0.0f}; }
  // Runs `seconds` of 50 Hz frames (one physics step each).
  void Run(double seconds) { RunFor(seconds, 0.02); }

  VoxelWorld* world = nullptr;
  ScriptedInput* input = nullptr;
  Camera* camera = nullptr;
  PlayerManager* player = nullptr;
  int stone = 0, grass = 0, water = 0;
};

}  // namespace Stonemere::Testing
