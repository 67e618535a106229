#pragma once
#include <climits>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/WorldGenerator.h"

namespace Stonemere {

class BlockTypeList;
class Chunk;
class ChunkMap;
class DecorationPlacer;
class TerrainGeneratorBase;
class WorldDefinition;
class WorldSaver;

// Keeps the chunks within the view distance of a streaming centre loaded: saved chunks come
// from the store, missing ones are asked of the generator's workers (the start area's columns
// first, then nearest first) and taken under the frame's time budget, and far unchanged ones
// are dropped. The view distance lives here;
// the content gives its default and the player's display setting replaces it.
class ChunkStreamer {
 public:
  ChunkStreamer(ChunkMap& chunks, DecorationPlacer& decorations, WorldSaver& saver, BlockTypeList& types,
                const WorldDefinition& definition);
  ChunkStreamer(const ChunkStreamer&) = delete;  // owns the generator's workers
  ~ChunkStreamer();  // the workers stop before the generator they copy goes

  int ViewDistance() const { return _viewDistance; }  // chunks
  // A new distance looks for missing chunks again at once.
  void SetViewDistance(int chunks);

  // The terrain hook (not owned, or owned when handed over) and the water level generation
  // fills to. Restarts generation.
  void SetTerrainGenerator(TerrainGeneratorBase* generator, int waterLevel);
  void SetTerrainGenerator(std::unique_ptr<TerrainGeneratorBase> generator, int waterLevel);
  TerrainGeneratorBase* Generator() const { return _generator.Generator(); }
  WorldGenerator& Generation() { return _generator; }

  // The chunk, loaded from the store or generated now when it is missing.
  Chunk& GetOrCreate(Vector3Int coord);

  // Takes finished chunks, follows the centre (dropping far chunks when it moved on) and
  // lists the chunks missing around it; false when there is nothing to look for (all loaded,
  // or no generator). RequestMissing then asks for them.
  bool FindMissing(Vector3d center);
  void RequestMissing();
  // The share of the chunks within the start radius that are loaded, at the last search.
  float InitializationProgress() const { return _initProgress; }
  bool StartAreaLoaded() const { return _startAreaLoaded; }
  // Every chunk within the view distance of the last streaming centre is loaded.
  bool Complete() const { return _complete; }
  // The chunk is within the view distance of the last streaming centre and not loaded yet: it
  // is on its way (or will be asked for).
  bool Awaits(Vector3Int coord) const;

  void Shutdown() { _generator.Shutdown(); }

 private:
  struct Candidate {
    int DistanceSq;  // the order asked in: squared distance, the start area's ahead of all
    Vector3Int Coord;
  };
  Chunk& Integrate(GeneratedChunk& generated);
  void Recenter(Vector3Int centerChunk);
  void UnloadFarChunks(Vector3Int centerChunk);
  void ListMissing(Vector3Int centerChunk);
  // The rows of chunks streamed around a centre: within the view distance and the terrain's heights.
  int LowestRow(Vector3Int centerChunk) const;
  int HighestRow(Vector3Int centerChunk) const;

  ChunkMap& _chunks;
  DecorationPlacer& _decorations;
  WorldSaver& _saver;
  BlockTypeList& _types;
  const WorldDefinition& _definition;
  WorldGenerator _generator;
  std::unique_ptr<TerrainGeneratorBase> _ownedGenerator;
  int _viewDistance = 8;
  Vector3Int _lastCenter{INT32_MIN, 0, 0};
  bool _complete = false;
  bool _startAreaLoaded = false;
  float _initProgress = 0.0f;
  std::vector<Candidate> _missing;
};

}  // namespace Stonemere
