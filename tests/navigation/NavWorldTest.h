#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere::Testing {

// A small hand-made voxel world with a navigation mesh over it: Stone and Water, chunk rows
// -1 and 0 (cells -16 to 15 high). Positions are feet: the top of a floor at y = 0 is y = 1.
class NavWorldTest : public EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.BlockTypes().LoadText(R"({"Blocks": [
      {"Name": "Stone"},
      {"Name": "Water", "Render": "Water", "Opacity": 2, "Solid": false, "WaterHeight": 15, "Layer": 4}
    ]})", "test blocks", error)) << error;
    stone = world.BlockTypes().Find("Stone");
    water = world.BlockTypes().Find("Water");
    mesh = &Create("Navigation").AddComponent<NavigationMesh>();
    mesh->Settings.MinChunkY = -1;
    mesh->Settings.MaxChunkY = 0;
    mesh->Settings.TileRadius = 2;
    mesh->SetWorld(&world);
    mesh->SetCenterColumn({0, 0});
  }

  // Fills the box of cells [x0, x1] × [y0, y1] × [z0, z1] with a type (0 empties it).
  void Box(int x0, int x1, int y0, int y1, int z0, int z1, int type) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z) {
          Voxel v;
          v.Type = std::uint16_t(type);
          if (type == water) v.WaterLevel = 15;
          world.SetVoxel({x, y, z}, v);
        }
  }
  // A stone floor, its top at y = 0, over two chunk columns: x 0 to 31, z 0 to 15.
  void Floor() { Box(0, 31, -2, 0, 0, 15, stone); }

  bool PathExists(Vector3 from, Vector3 to, std::vector<Vector3>* corners = nullptr) {
    std::vector<Vector3> found;
    const bool reached = mesh->CalculatePath(from, to, found);
    if (corners) *corners = found;
    return reached;
  }

  VoxelWorld world;
  NavigationMesh* mesh = nullptr;
  int stone = 0, water = 0;
};

}  // namespace Stonemere::Testing
