#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/WorldDefinition.h"

namespace Stonemere {

class BlockTypeList;
class TerrainGeneratorBase;

// One column of a chunk's height map.
struct HeightMapInfo {
  float moisture = 0.0f;
  int groundLevel = 0;  // world Y of the top ground voxel
  int biome = -1;       // index into the world's biomes, -1 for none
};

struct TreeRequest {
  Vector3d Position;  // the ground voxel the tree stands on
  int Tree = -1;
};

struct PlantRequest {
  Vector3d Position;  // the voxel the plant fills
  int Type = -1;
};

// What a terrain generator sees of the world while it paints one chunk: plain data, one per
// worker, so generation never touches the live world. Trees and plants that reach outside
// the chunk are requested here and placed by the world on the main thread.
class GenerationContext {
 public:
  BlockTypeList* Types = nullptr;       // read-only on workers; Init may add types
  const WorldDefinition* World = nullptr;
  TerrainGeneratorBase* Generator = nullptr;
  int waterLevel = 0;
  bool VegetationEnabled = true;
  int CreatedVegetation = 0;
  std::vector<TreeRequest> TreeRequests;
  std::vector<PlantRequest> PlantRequests;
  std::vector<int> BiomeGeneration;  // per biome: the generation stamp of the last chunk that used it

  // Fills the 256 columns of a chunk whose voxel (0, *, 0) column is at world (x0, z0).
  void FillHeightMap(double x0, double z0, HeightMapInfo* columns);
  HeightMapInfo ColumnInfo(double x, double z);
  // ColumnInfo for the 256 columns of a chunk at once (the same values), uncached.
  void ChunkColumnInfo(double x0, double z0, HeightMapInfo* columns);
  int SelectBiome(double x, double z, int groundLevel) const;

  // Position-seeded values: the same position always gives the same value.
  float GetRandom(Vector3d position) const;
  Vector3 GetRandomVector(Vector3d position) const;  // components in [0, 16)
  // The next value of the sequence, restarted for every chunk so results never depend on
  // which worker painted what first.
  float GetRandom();
  void RestartSequence(Vector3Int chunkCoord);

  static Vector3d GetVoxelPosition(Vector3d chunkCenter, int px, int py, int pz) {
    return {chunkCenter.x - 7.5 + px, chunkCenter.y - 7.5 + py, chunkCenter.z - 7.5 + pz};
  }
  // Picks from a list by a value in [0, 1); -1 for an empty list.
  static int Pick(const std::vector<WeightedChoice>& list, float value);

  void RequestTree(Vector3d position, int tree) { TreeRequests.push_back({position, tree}); }
  void RequestVegetation(Vector3d position, int type) { PlantRequests.push_back({position, type}); }
  void Clear();
  // Forgets remembered height maps (after the generator or its settings change).
  void ForgetHeightMaps();

 private:
  int BiomeFor(float noise, int groundLevel) const;
  int GroundLevel(float altitude) const;
  // The chunks of one column share their height map; the last few are remembered.
  struct CachedHeightMap {
    bool Valid = false;
    double X0 = 0, Z0 = 0;
    std::vector<HeightMapInfo> Columns;
  };
  static constexpr int CachedHeightMaps = 64;
  std::vector<CachedHeightMap> _heightMaps;
  std::uint64_t _sequence = 1;
};

}  // namespace Stonemere
