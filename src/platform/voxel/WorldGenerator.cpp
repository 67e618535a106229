/*
 * Builds chunks either at once with the original generator and _main, or as pool jobs that each
 * borrow a Worker holding its own generator copy and context. A job returns a completion, which
 * TakeFinished runs through the pool's DrainCompleted, and only there are _requested and _epoch
 * consulted for it. Jobs themselves touch the free list under _workersMutex and otherwise work on
 * what they captured. Configure has to supply a generator before Request does anything.
 */
#include "platform/voxel/WorldGenerator.h"

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/TerrainGeneratorBase.h"
#include "platform/voxel/WorldDefinition.h"

namespace Stonemere {

namespace {

// A null definition is allowed: vegetation is on and there are no biome counters. Otherwise
// BiomeGeneration gets one zero per biome, so it must be rebuilt when the definition changes.
void PrepareContext(GenerationContext& c, TerrainGeneratorBase* generator, BlockTypeList* types,
                    const WorldDefinition* definition, int waterLevel) {
  c.Types = types;
  c.World = definition;
  c.Generator = generator;
  c.waterLevel = waterLevel;
  c.VegetationEnabled = definition ? definition->VegetationEnabled : true;
  c.BiomeGeneration.assign(definition ? definition->biomes.size() : 0, 0);
  c.ForgetHeightMaps();
}

}  // namespace

// Defined here because Worker owns a TerrainGeneratorBase, which the header only declares.
WorldGenerator::WorldGenerator() = default;
WorldGenerator::~WorldGenerator() { Shutdown(); }

// Packs 21 bits per axis: x in bits 0 to 20, y in 21 to 41, z in 42 to 62. Keys are unique for
// coordinates from -1048576 to 1048575; beyond that they wrap, so x = 2097152 gives the same key
// as x = 0.
std::uint64_t WorldGenerator::Key(Vector3Int c) {
  constexpr std::uint64_t mask = (1ull << 21) - 1;
  return (std::uint64_t(std::uint32_t(c.x)) & mask) | ((std::uint64_t(std::uint32_t(c.y)) & mask) << 21) |
         ((std::uint64_t(std::uint32_t(c.z)) & mask) << 42);
}

void WorldGenerator::Configure(TerrainGeneratorBase* generator, BlockTypeList* types, const WorldDefinition* definition,
                               int waterLevel, int workerThreads) {
  CancelAll();
  if (_pool) _pool->WaitUntilIdle();  // no worker may still use the old copies
  ++_epoch;
  _generator = generator;
  _types = types;
  _definition = definition;
  _threads = workerThreads;
  PrepareContext(_main, generator, types, definition, waterLevel);
  if (generator) {
    generator->env = &_main;
    generator->world = definition;
    // EnsureWorkers does not call Init on its copies, so what Init sets up has to carry over
    // through Clone.
    generator->Init();
  }
  std::lock_guard lock(_workersMutex);
  _workers.clear();
  _freeWorkers.clear();
}

void WorldGenerator::Generate(Vector3Int coord, TerrainGeneratorBase* generator, GenerationContext& context,
                              const WorldDefinition* definition, GeneratedChunk& out) {
  out.Result = std::make_unique<Chunk>(coord);
  context.Clear();
  // Without a generator the chunk stays as constructed, with no caves either.
  if (!generator) return;
  if (definition) definition->Caves.Carve(*out.Result);
  generator->PaintChunk(*out.Result);
  // Cave space the terrain left open above the ground or in the air is plain air from now on.
  for (Voxel& v : out.Result->Voxels())
    if (v.IsHole()) v = Voxel{};
  // Open air and solid rock need no storage of their own.
  out.Result->Compact();
  // The requests are moved out before the context is cleared for its next chunk.
  out.Trees = std::move(context.TreeRequests);
  out.Plants = std::move(context.PlantRequests);
  out.CreatedVegetation = context.CreatedVegetation;
  context.Clear();
}

// Uses the original generator and _main, so it belongs on the main thread. It bypasses _requested
// and does not call OnChunkReady.
GeneratedChunk WorldGenerator::GenerateNow(Vector3Int coord) {
  GeneratedChunk out;
  Generate(coord, _generator, _main, _definition, out);
  return out;
}

// One generator copy per pool thread, made on the main thread: copying while a worker runs
// would race with the main thread's own height queries on the original.
void WorldGenerator::EnsureWorkers() {
  std::lock_guard lock(_workersMutex);
  while (int(_workers.size()) < _pool->ThreadCount()) {
    auto worker = std::make_unique<Worker>();
    worker->Generator = _generator->Clone();
    PrepareContext(worker->Context, worker->Generator.get(), _types, _definition, _main.waterLevel);
    // Each Worker has its own heap allocation, so this pointer stays good while _workers grows.
    worker->Generator->env = &worker->Context;
    worker->Generator->world = _definition;
    _freeWorkers.push_back(worker.get());
    _workers.push_back(std::move(worker));
  }
}

WorldGenerator::Worker* WorldGenerator::TakeWorker() {
  std::lock_guard lock(_workersMutex);
  // There are as many copies as threads, so one is always free for a running job.
  Worker* w = _freeWorkers.back();
  _freeWorkers.pop_back();
  return w;
}

void WorldGenerator::ReturnWorker(Worker* worker) {
  std::lock_guard lock(_workersMutex);
  _freeWorkers.push_back(worker);
}

void WorldGenerator::Request(Vector3Int coord, double priority) {
  // A repeated request for a chunk still in flight is ignored, along with its new priority.
  if (!_generator || !_requested.insert(Key(coord)).second) return;
  if (!_pool) _pool = std::make_unique<WorkerPool>(_threads);
  EnsureWorkers();
  // Copied now because the job runs later on another thread, where reading the members could race
  // with Configure.
  const int epoch = _epoch;
  const WorldDefinition* definition = _definition;
  _pool->Submit(
      [this, coord, epoch, definition]() -> WorkerPool::Completion {
        auto result = std::make_shared<GeneratedChunk>();
        Worker* worker = TakeWorker();
        Generate(coord, worker->Generator.get(), worker->Context, definition, *result);
        ReturnWorker(worker);
        return [this, coord, epoch, result] {
          // Must come before the erase. If a chunk is requested, cancelled and requested again,
          // the old completion would otherwise remove the new request's key.
          if (epoch != _epoch) return;
          // Erased before the callback, so OnChunkReady can already request the same chunk again.
          _requested.erase(Key(coord));
          if (OnChunkReady) OnChunkReady(*result);
        };
      },
      priority);
}

int WorldGenerator::TakeFinished(int maxChunks, double maxSeconds) {
  return _pool ? _pool->DrainCompleted(maxChunks, maxSeconds) : 0;
}

void WorldGenerator::CancelAll() {
  if (_pool) _pool->CancelPending();
  _requested.clear();
  // Jobs already running are not covered by CancelPending; the new epoch makes their completions
  // do nothing.
  ++_epoch;
}

void WorldGenerator::Shutdown() {
  if (_pool) _pool->Shutdown();
  // A later Request creates a new pool with the configured thread count.
  _pool.reset();
  _requested.clear();
}

void WorldGenerator::WaitUntilIdle() {
  if (!_pool) return;
  _pool->WaitUntilIdle();
}

}  // namespace Stonemere
