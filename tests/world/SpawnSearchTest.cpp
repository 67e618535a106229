/*
 * Runs the spawn search on three seeds and checks the place it picks against both the terrain's
 * heights and the blocks generated there. NewWorld gives each world a terrain generator of its
 * own. The search runs before the test has streamed a single chunk, and Generate brings in the
 * surroundings afterwards, so solid blocks can be compared with the reported heights.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/engine/ContentFolder.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/VoxelWorld.h"
#include "support/EngineTest.h"
#include "world/EarthTerrain.h"
#include "world/SpawnSearch.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {
namespace {

class SpawnSearchTest : public Testing::EngineTest {
 protected:
  // A world from the game's content whose heights come from `seed`.
  VoxelWorld& NewWorld(int seed) {
    terrains.push_back(std::make_unique<EarthTerrain>());
    VoxelWorld& world = Create("World").AddComponent<VoxelWorld>();
    std::string error;
    EXPECT_TRUE(WorldContentLoader::Load(world, *terrains.back(), ContentFolder::Path(), error)) << error;
    // Set after Load, so a seed in the world file cannot replace it.
    terrains.back()->Seed = seed;
    world.SetViewDistance(2);
    return world;
  }
  // Generates the chunks around a column, as the world streams them in.
  static void Generate(VoxelWorld& world, Vector3Int ground) {
    // The top face of the ground block: y 31 gives 32.0, already the floor of the next chunk row,
    // and the neighbours taken in below still cover the ground's own chunk.
    const Vector3d center{ground.x + 0.5, ground.y + 1.0, ground.z + 0.5};
    auto done = [&] {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
          for (int dx = -1; dx <= 1; ++dx) {
            const Vector3Int c = VoxelWorld::ChunkCoordOf(center) + Vector3Int{dx, dy, dz};
            if (!world.ChunkExists(c)) return false;
          }
      return true;
    };
    for (int i = 0; i < 400 && !done(); ++i) {
      world.UpdateStreaming(center);
      world.Generation().WaitUntilIdle();
    }
    ASSERT_TRUE(done());
  }

  std::vector<std::unique_ptr<EarthTerrain>> terrains;
};

TEST_F(SpawnSearchTest, SpawnIsOnDryLevelOpenGroundAndTheSameForASeed) {
  const SpawnSearch search;
  for (int seed : {4242, 7, 123456}) {
    SCOPED_TRACE(seed);
    VoxelWorld& world = NewWorld(seed);
    const std::optional<Vector3Int> spawn = search.Find(world);
    ASSERT_TRUE(spawn.has_value());
    // A second world with its own terrain, so an equal answer comes from the seed and not from
    // state in the first world.
    const std::optional<Vector3Int> again = search.Find(NewWorld(seed));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *spawn);
    EXPECT_LE(std::abs(spawn->x) + std::abs(spawn->z), 2 * search.Radius);
    EXPECT_GT(spawn->y, world.waterLevel) << "under water or on the shore";
    Generate(world, *spawn);
    for (int dz = -search.HalfSquare; dz <= search.HalfSquare; ++dz)
      for (int dx = -search.HalfSquare; dx <= search.HalfSquare; ++dx) {
        const Vector3d column{spawn->x + dx + 0.5, 0.0, spawn->z + dz + 0.5};
        const float ground = world.GetTerrainHeight(column, false);
        EXPECT_LE(std::abs(ground - float(spawn->y + 1)), float(search.Tolerance)) << dx << ", " << dz;
        // What was generated there: solid ground at that height and nothing above it.
        EXPECT_FLOAT_EQ(world.GetTopMostHeight(column, ground + 40.0f), ground) << dx << ", " << dz;
        // A ground height of 21 is a top face, so the surface block is at y 20.
        EXPECT_TRUE(world.IsSolid({spawn->x + dx, int(ground) - 1, spawn->z + dz})) << dx << ", " << dz;
      }
  }
}

}  // namespace
}  // namespace Stonemere
