#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Curve.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/GenerationContext.h"
#include "platform/voxel/TerrainGeneratorBase.h"

namespace Stonemere {

class BlockTypeList;
class Chunk;
struct OreRecord;

// The world's terrain: ground heights from three layered noise fields (continentalness,
// erosion, peaks and valleys) shaped by authored curves, and chunk filling with water, shore,
// surface, dirt, a bedrock floor, open cave holes, plants, trees and ore veins.
class EarthTerrain : public TerrainGeneratorBase {
 public:
  int waterVoxel = -1;    // block type indices; -1 when unset
  int shoreVoxel = -1;
  int bedrockVoxel = -1;
  bool AddOre = true;
  int Octaves = 4;
  float Persistance = 0.5f;
  float Lacunarity = 2.0f;
  Curve Continentalness, Erosion, PeaksAndValleys, MergeTerrain;
  int Seed = 0;
  std::vector<Vector2> OctaveOffsets;  // the last query's offsets (filled when CacheDraws is off)
  int generation = 0;
  std::vector<HeightMapInfo> heightChunkData;
  bool paintShore = false;
  // The octave draws depend only on Seed, so they are computed once per seed; switching this
  // off draws them from a fresh generator on every query and sums octave by octave as the
  // height function was first written (same results, slower).
  bool CacheDraws = true;

  // Reads the "Terrain" section of the world file (block names resolve through types).
  bool Configure(std::string_view worldFileText, const std::string& fileName, const BlockTypeList& types,
                 std::string& error);

  void Init() override;
  void GetHeightAndMoisture(double x, double z, float& altitude, float& moisture) override;
  // The chunk's columns together: each octave's noise inputs along x depend on the column's x
  // only and those along z on its z only, so they are worked out once per row and column.
  void GetChunkHeightsAndMoisture(double x0, double z0, float* altitude, float* moisture) override;
  bool PaintChunk(Chunk& chunk) override;
  void SpawnOre(Chunk& chunk, const OreRecord& oreDefinition, Vector3d veinPos, int px, int py, int pz, int veinSize,
                int minDepth, int maxDepth);
  std::unique_ptr<TerrainGeneratorBase> Clone() const override { return std::make_unique<EarthTerrain>(*this); }

  // The three noise sums of a column, for tools: continentalness, erosion, peaks and valleys.
  struct NoiseValues {
    float Continentalness, Erosion, PeaksAndValleys;
  };
  NoiseValues SampleNoise(double x, double z);
  // The ground height (before dividing by maxHeight) the shaping curves give for noise values.
  int ShapeHeight(const NoiseValues& noise) const;
  // ShapeHeight for count columns at once, the same values.
  void ShapeHeights(const float* continentalness, const float* erosion, const float* peaksAndValleys, int* heights,
                    int count) const;

 private:
  const std::vector<std::pair<int, int>>& Draws();
  void PlaceOres(Chunk& chunk);
  NoiseValues SampleNoiseOneByOne(double x, double z);
  // What the octave sums need that depends only on the settings, not on the column.
  struct OctaveTable {
    int Seed = 0, Octaves = -1;
    float Persistance = 0.0f, Lacunarity = 0.0f, Total = 0.0f;
    std::vector<float> C, D, Amplitude, Frequency;  // per summed octave
  };
  const OctaveTable& Octave();
  OctaveTable _octave;
  std::vector<std::pair<int, int>> _draws;
  int _drawsSeed = 0;
  int _drawsOctaves = -1;
};

}  // namespace Stonemere
