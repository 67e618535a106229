/*
 * Searches square rings of columns around the origin and returns the first that passes three
 * tests. Find walks the rings and Suits combines the tests, all of which take ground heights from
 * the world's main generation context. A world without a terrain generator, or a search that runs
 * out of rings, gives no result.
 */
#include "world/SpawnSearch.h"

#include <cstdlib>

#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
int GroundLevel(VoxelWorld& world, int x, int z) { return world.Generation().MainContext().ColumnInfo(x, z).groundLevel; }
}  // namespace

std::optional<Vector3Int> SpawnSearch::Find(VoxelWorld& world) const {
  // A spacing of zero or less would keep the ring loop from ever advancing.
  if (!world.TerrainGenerator() || Spacing <= 0) return std::nullopt;
  for (int ring = 0; ring <= Radius; ring += Spacing) {
    // The ring's columns in a fixed order: the four sides, corner to corner.
    for (int i = -ring; i <= ring; i += Spacing) {
      // With ring 4 and spacing 4, i = -4 gives the four corners, 0 the middles of the sides, and
      // 4 the corners again.
      const int sides[4][2] = {{i, -ring}, {ring, i}, {-i, ring}, {-ring, -i}};
      for (const auto& side : sides) {
        if (!Suits(world, side[0], side[1])) continue;
        return Vector3Int{side[0], GroundLevel(world, side[0], side[1]), side[1]};
      }
      if (ring == 0) break;
    }
  }
  return std::nullopt;
}

bool SpawnSearch::Suits(VoxelWorld& world, int x, int z) const {
  const int ground = GroundLevel(world, x, z);
  // Cheapest test first: with the default sizes, 49 height lookups, then up to 441 cave cells,
  // then up to 225 tree columns.
  return LevelAndDry(world, x, z, ground) && WithoutCaves(world, x, z) && WithoutTrees(world, x, z);
}

bool SpawnSearch::LevelAndDry(VoxelWorld& world, int x, int z, int ground) const {
  // Above the water and the shore block laid at the water line.
  if (ground <= world.waterLevel) return false;
  for (int dz = -HalfSquare; dz <= HalfSquare; ++dz)
    for (int dx = -HalfSquare; dx <= HalfSquare; ++dx) {
      const int g = GroundLevel(world, x + dx, z + dz);
      if (std::abs(g - ground) > Tolerance || g <= world.waterLevel) return false;
    }
  return true;
}

bool SpawnSearch::WithoutCaves(VoxelWorld& world, int x, int z) const {
  const CaveCarver& caves = world.Definition().Caves;
  for (int dz = -HalfSquare; dz <= HalfSquare; ++dz)
    for (int dx = -HalfSquare; dx <= HalfSquare; ++dx) {
      const int g = GroundLevel(world, x + dx, z + dz);
      // Depth counts from each column's own ground, both ends included: ground 70 and depth 8 test
      // y 62 to 70.
      for (int y = g - CaveDepth; y <= g; ++y)
        if (caves.IsCave({x + dx, y, z + dz})) return false;
    }
  return true;
}

bool SpawnSearch::WithoutTrees(VoxelWorld& world, int x, int z) const {
  const WorldDefinition& definition = world.Definition();
  if (!definition.TreesEnabled) return true;
  GenerationContext& context = world.Generation().MainContext();
  const int reach = HalfSquare + TreeReach;
  for (int dz = -reach; dz <= reach; ++dz)
    for (int dx = -reach; dx <= reach; ++dx) {
      const HeightMapInfo column = context.ColumnInfo(x + dx, z + dz);
      // A negative biome means none was set for the column, so the default applies; an index still
      // out of range counts as treeless.
      const int index = column.biome >= 0 ? column.biome : definition.defaultBiome;
      if (index < 0 || index >= int(definition.biomes.size())) continue;
      const BiomeDefinition& biome = definition.biomes[std::size_t(index)];
      if (biome.treeDensity <= 0.0f || biome.trees.empty() || column.groundLevel <= world.waterLevel) continue;
      // The terrain asks for a tree where this value falls under the biome's tree density.
      if (context.GetRandom(Vector3d{double(x + dx), double(column.groundLevel), double(z + dz)}) < biome.treeDensity)
        return false;
    }
  return true;
}

}  // namespace Stonemere
