#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <vector>

#include "building/RemainingCells.h"
#include "platform/voxel/ModelTemplate.h"
#include "support/PlainNeighbourScan.h"

using namespace Stonemere;

namespace {

constexpr std::size_t RemainingCount = 100000;

// A solid 50 x 40 x 52 building (104,000 cells) with 100,000 cells still to lay out, and the
// centres of the requests: cells anywhere in it, so some find neighbours and some fall back.
struct LargeBuilding {
  LargeBuilding() {
    model.sizeX = 50, model.sizeY = 40, model.sizeZ = 52;
    for (int v = 0; v < model.sizeX * model.sizeY * model.sizeZ; ++v) model.Cells.push_back({v, 1, "Stone Trans", {}});
    remaining.resize(RemainingCount);
    std::iota(remaining.begin(), remaining.end(), 2);
    std::mt19937 random(18);
    for (int i = 0; i < 4096; ++i) centres.push_back(model.Cells[random() % model.Cells.size()].voxelIndex);
  }
  ModelTemplate model;
  std::vector<std::int32_t> remaining;
  std::vector<std::int32_t> centres;
};

const LargeBuilding& Building() {
  static const LargeBuilding building;
  return building;
}

// One request of the automatic builder's worker with the index. The list is loaded again every
// 256 requests (not timed), so it stays between 100,000 and about 93,000 cells.
void BM_BuilderRequest100k(benchmark::State& state) {
  const LargeBuilding& building = Building();
  RemainingCells cells;
  cells.Load(building.model, building.remaining);
  std::vector<std::int32_t> selected;
  std::size_t request = 0;
  for (auto _ : state) {
    cells.TakeNeighboursOf(building.centres[request % building.centres.size()], selected);
    benchmark::DoNotOptimize(selected.data());
    if (++request % 256 == 0) {
      state.PauseTiming();
      cells.Load(building.model, building.remaining);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BuilderRequest100k);

// The same request as a straight scan of the 100,000 listed cells (the list restored each time).
void BM_BuilderPlainScan100k(benchmark::State& state) {
  const LargeBuilding& building = Building();
  std::vector<std::int32_t> remaining, selected;
  std::size_t request = 0;
  for (auto _ : state) {
    state.PauseTiming();
    remaining = building.remaining;
    state.ResumeTiming();
    Testing::PlainNeighbourScan(building.model, remaining, building.centres[request++ % building.centres.size()],
                                selected);
    benchmark::DoNotOptimize(selected.data());
  }
}
BENCHMARK(BM_BuilderPlainScan100k)->Unit(benchmark::kMicrosecond);

// What the main thread pays besides: loading a building's 100,000 remaining cells when the
// player turns to it, and writing the list back to the record when a result comes in.
void BM_BuilderLoad100k(benchmark::State& state) {
  const LargeBuilding& building = Building();
  RemainingCells cells;
  for (auto _ : state) benchmark::DoNotOptimize(cells.Load(building.model, building.remaining));
  state.SetItemsProcessed(state.iterations() * std::int64_t(RemainingCount));
}
BENCHMARK(BM_BuilderLoad100k)->Unit(benchmark::kMicrosecond);

void BM_BuilderWriteBack100k(benchmark::State& state) {
  const LargeBuilding& building = Building();
  RemainingCells cells;
  cells.Load(building.model, building.remaining);
  for (auto _ : state) benchmark::DoNotOptimize(cells.Export());
  state.SetItemsProcessed(state.iterations() * std::int64_t(RemainingCount));
}
BENCHMARK(BM_BuilderWriteBack100k)->Unit(benchmark::kMicrosecond);

}  // namespace
