#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/engine/WorkerPool.h"
#include "platform/math/Vector3.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/GenerationContext.h"

namespace Stonemere {

class BlockTypeList;
class TerrainGeneratorBase;
class WorldDefinition;

// A chunk freshly generated off the live world, with the trees and plants it asked for.
struct GeneratedChunk {
  std::unique_ptr<Chunk> Result;
  std::vector<TreeRequest> Trees;
  std::vector<PlantRequest> Plants;
  int CreatedVegetation = 0;
};

// Makes new chunks: caves first, then the terrain generator, then leftover hole markers are
// cleared. Runs on the worker pool with one copy of the generator per worker, or at once on
// the calling thread. Finished chunks reach OnChunkReady from TakeFinished, on the main thread.
class WorldGenerator {
 public:
  WorldGenerator();
  ~WorldGenerator();

  // Starts over with a generator (not owned; null for an empty world). Work in flight for the
  // previous set-up is discarded when it arrives.
  void Configure(TerrainGeneratorBase* generator, BlockTypeList* types, const WorldDefinition* definition,
                 int waterLevel, int workerThreads);
  GenerationContext& MainContext() { return _main; }
  TerrainGeneratorBase* Generator() const { return _generator; }

  GeneratedChunk GenerateNow(Vector3Int coord);
  void Request(Vector3Int coord, double priority);
  bool IsRequested(Vector3Int coord) const { return _requested.count(Key(coord)) != 0; }
  int InFlight() const { return int(_requested.size()); }
  // Hands finished chunks to OnChunkReady, at most maxChunks and about maxSeconds per call.
  int TakeFinished(int maxChunks, double maxSeconds);
  // Forgets queued requests (their results are dropped); keeps the workers.
  void CancelAll();
  void Shutdown();
  // Blocks until every request is finished (tools, tests, benchmarks).
  void WaitUntilIdle();

  std::function<void(GeneratedChunk&)> OnChunkReady;

 private:
  struct Worker {
    std::unique_ptr<TerrainGeneratorBase> Generator;
    GenerationContext Context;
  };
  static std::uint64_t Key(Vector3Int c);
  static void Generate(Vector3Int coord, TerrainGeneratorBase* generator, GenerationContext& context,
                       const WorldDefinition* definition, GeneratedChunk& out);
  void EnsureWorkers();
  Worker* TakeWorker();
  void ReturnWorker(Worker* worker);

  TerrainGeneratorBase* _generator = nullptr;
  BlockTypeList* _types = nullptr;
  const WorldDefinition* _definition = nullptr;
  GenerationContext _main;
  std::unique_ptr<WorkerPool> _pool;
  int _threads = 0;
  int _epoch = 0;
  std::unordered_set<std::uint64_t> _requested;

  std::mutex _workersMutex;
  std::vector<std::unique_ptr<Worker>> _workers;
  std::vector<Worker*> _freeWorkers;
};

}  // namespace Stonemere
