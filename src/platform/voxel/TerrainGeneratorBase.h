#pragma once
#include <memory>

namespace Stonemere {

class Chunk;
class GenerationContext;
class WorldDefinition;

// The hook through which the world asks the game for its terrain: the ground height of any
// column and the filling of new chunks. Generation runs on worker threads, each with its own
// copy made by Clone, so implementations keep their scratch state in fields freely.
class TerrainGeneratorBase {
 public:
  virtual ~TerrainGeneratorBase() = default;

  float maxHeight = 128.0f;  // world units; altitudes are fractions of it
  float minHeight = -32.0f;  // world Y of the bedrock floor
  GenerationContext* env = nullptr;      // the world as generation sees it (one per worker)
  const WorldDefinition* world = nullptr;  // biomes and trees

  virtual void Init() {}
  // altitude is the ground height divided by maxHeight.
  virtual void GetHeightAndMoisture(double x, double z, float& altitude, float& moisture) = 0;
  // The same for the 16 x 16 columns of a chunk: entry i is world column (x0 + i % 16, z0 + i / 16).
  // Generators may share work between neighbouring columns; the values must not change.
  virtual void GetChunkHeightsAndMoisture(double x0, double z0, float* altitude, float* moisture) {
    for (int i = 0; i < 256; ++i) GetHeightAndMoisture(x0 + (i & 15), z0 + (i >> 4), altitude[i], moisture[i]);
  }
  // Fills a new chunk; true when any column got content.
  virtual bool PaintChunk(Chunk& chunk) = 0;
  virtual std::unique_ptr<TerrainGeneratorBase> Clone() const = 0;
};

}  // namespace Stonemere
