#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/voxel/CaveCarver.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

class BlockTypeList;

// An ore the terrain grows in veins, at depths below the ground.
struct OreRecord {
  int ore = -1;  // block type index
  float probabilityMin = 0.0f, probabilityMax = 1.0f;
  int depthMin = 0, depthMax = 0;
  int veinMinSize = 1, veinMaxSize = 1;
  int veinsCountMin = 0, veinsCountMax = 0;
};

// A choice from a list by a value in [0, 1): entries are tried in order, each taking its
// share of the range (Probability, normalised over the list).
struct WeightedChoice {
  int Index = -1;  // tree index or block type index
  float Probability = 1.0f;
};

struct BiomeDefinition {
  std::string Name;
  // The world picks a column's biome: the first whose ranges hold the ground level and the
  // world's biome noise at the column.
  int AltitudeMin = -1000000, AltitudeMax = 1000000;
  float MoistureMin = 0.0f, MoistureMax = 1.0f;
  int voxelTop = -1, voxelDirt = -1;
  float treeDensity = 0.0f;
  std::vector<WeightedChoice> trees;
  float vegetationDensity = 0.0f;
  std::vector<WeightedChoice> vegetation;
  float underwaterVegetationDensity = 0.0f;
  std::vector<WeightedChoice> underwaterVegetation;
  std::vector<OreRecord> ores;
};

// A tree: a model whose Base cell stands on the ground voxel the tree was requested at.
struct TreeModel {
  std::string Name;
  ModelTemplate Model;
  Vector3Int Base;
};

// The world's settings from content/world.json: biomes, trees, water, streaming, origin, fog.
// The terrain generator's own section ("Terrain") is read by the generator.
class WorldDefinition {
 public:
  std::vector<BiomeDefinition> biomes;
  int defaultBiome = -1;
  std::vector<TreeModel> Trees;

  int WaterLevel = 0;
  bool VegetationEnabled = true;
  bool TreesEnabled = true;
  int Seed = 0;                   // seeds the position-random values
  float BiomeNoiseScale = 300.0f;  // world units per biome-noise period

  int ViewDistance = 8;           // chunks
  float FrameBudgetMs = 4.0f;     // main-thread time per frame spent taking finished chunks
  int MaxJobsInFlight = 512;      // chunks asked of the workers and not yet taken, at most
  int WorkerThreads = 0;          // 0: one less than the hardware threads
  int InitialRadius = 2;          // chunks around the start that must exist before the world is initialised
  int SpareChunkStorage = 512;    // voxel blocks of unloaded chunks kept for new ones (32 KB each)
  double OriginShiftDistance = 1024.0;
  float FogFallOff = 0.2f;        // share of the fog distance over which fog rises
  Color UnderwaterFogColor{0.1f, 0.25f, 0.45f, 1.0f};
  Color WaterColor{0.2f, 0.4f, 0.8f, 0.6f};
  float WaveAmplitude = 0.05f;
  bool RealisticWater = false;
  float PlayerHitRange = 8.0f;
  int PlayerHitDamageRadius = 0;
  CaveCarver Caves;

  // Reads the world file; block names resolve through types. Errors name the file.
  bool LoadFile(const std::filesystem::path& file, const BlockTypeList& types, std::string& error);
  bool LoadText(std::string_view text, const std::string& fileName, const BlockTypeList& types, std::string& error);
};

}  // namespace Stonemere
