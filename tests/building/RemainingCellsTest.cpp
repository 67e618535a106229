#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "building/RemainingCells.h"
#include "platform/voxel/ModelTemplate.h"
#include "support/PlainNeighbourScan.h"

using namespace Stonemere;

namespace {

// A model of random size whose cells fill a random share of it, listed in random order.
ModelTemplate RandomModel(std::mt19937& random) {
  std::uniform_int_distribution<int> size(1, 9);
  ModelTemplate model;
  model.sizeX = size(random), model.sizeY = size(random), model.sizeZ = size(random);
  const int volume = model.sizeX * model.sizeY * model.sizeZ;
  const double shares[] = {0.05, 0.3, 0.7, 1.0};
  std::bernoulli_distribution taken(shares[random() % 4]);
  std::vector<int> voxels;
  for (int v = 0; v < volume; ++v)
    if (taken(random) || voxels.size() + std::size_t(volume - v) <= 2) voxels.push_back(v);
  std::shuffle(voxels.begin(), voxels.end(), random);
  for (int v : voxels) model.Cells.push_back({v, 1, "Stone Trans", {}});
  return model;
}

// A stored list as a building may have it: every cell after the first two in order, or some of
// the cells in any order.
std::vector<std::int32_t> RandomList(const ModelTemplate& model, std::mt19937& random) {
  std::vector<std::int32_t> list(model.Cells.size());
  std::iota(list.begin(), list.end(), 0);
  if (random() % 2 == 0) return {list.begin() + 2, list.end()};
  std::shuffle(list.begin(), list.end(), random);
  list.resize(list.size() - random() % list.size());
  return list;
}

// The centre of a request: mostly a cell handed out before (the player fills those), else any
// cell of the model or a place the model has no cell at, inside its box or past its edges (a
// position in a building's box is rounded there).
std::int32_t RandomCentre(const ModelTemplate& model, const std::vector<std::int32_t>& handedOut, std::mt19937& random) {
  const int volume = model.sizeX * model.sizeY * model.sizeZ;
  switch (random() % 6) {
    case 2:
    case 3:
      if (!handedOut.empty()) return model.Cells[std::size_t(handedOut[random() % handedOut.size()])].voxelIndex;
      [[fallthrough]];
    case 0: return std::uniform_int_distribution<int>(-model.sizeX - 1, volume + model.sizeX * model.sizeZ)(random);
    case 1: {
      std::uniform_int_distribution<int> x(-1, model.sizeX), y(-1, model.sizeY), z(-1, model.sizeZ);
      return model.VoxelIndex(x(random), y(random), z(random));
    }
    default: return model.Cells[random() % model.Cells.size()].voxelIndex;
  }
}

// The index gives what the plain scan of the list gives, request after request: the same cells
// in the same order, and the same list left, also after the list is stored and loaded again.
TEST(RemainingCells, EveryRequestMatchesThePlainScan) {
  int requests = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 random(seed);
    const ModelTemplate model = RandomModel(random);
    std::vector<std::int32_t> expected = RandomList(model, random);
    RemainingCells cells;
    ASSERT_EQ(cells.Load(model, expected), 0);
    ASSERT_EQ(cells.Export(), expected);
    std::vector<std::int32_t> selected, expectedSelected, handedOut;
    for (int request = 0; request < 40 && !expected.empty(); ++request, ++requests) {
      const std::int32_t centre = RandomCentre(model, handedOut, random);
      Testing::PlainNeighbourScan(model, expected, centre, expectedSelected);
      cells.TakeNeighboursOf(centre, selected);
      ASSERT_EQ(selected, expectedSelected) << "seed " << seed << ", request " << request << ", centre " << centre;
      ASSERT_EQ(cells.Export(), expected) << "seed " << seed << ", request " << request;
      ASSERT_EQ(cells.Size(), expected.size());
      handedOut.insert(handedOut.end(), selected.begin(), selected.end());
      if (random() % 8 == 0) {  // the building was left and came back to
        ASSERT_EQ(cells.Load(model, expected), 0);
      }
    }
  }
  EXPECT_GT(requests, 2000);
}

// A request on an empty list selects nothing and leaves it empty.
TEST(RemainingCells, AnEmptyListGivesNothing) {
  std::mt19937 random(7);
  const ModelTemplate model = RandomModel(random);
  RemainingCells cells;
  cells.Load(model, {});
  std::vector<std::int32_t> selected{3};
  cells.TakeNeighboursOf(model.Cells[0].voxelIndex, selected);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(cells.Empty());
  EXPECT_TRUE(cells.Export().empty());
}

}  // namespace
