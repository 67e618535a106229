/*
 * Checks that a BuildingFrame maps model cells to world positions and back without loss at each
 * quarter turn. A small model with positions worked out by hand fixes the direction of the turns;
 * the shipped buildings then make the round trip from cell to centre to voxel index, and are
 * compared with the box from DataManager::RotatedExtent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "platform/engine/ContentFolder.h"
#include "platform/voxel/BlockTypeList.h"

using namespace Stonemere;

namespace {
// A full box whose cells are listed in voxel order, with index x + sx * (z + sz * y).
ModelTemplate Box(int sx, int sy, int sz) {
  ModelTemplate model;
  model.sizeX = sx, model.sizeY = sy, model.sizeZ = sz;
  for (int i = 0; i < sx * sy * sz; ++i) model.Cells.push_back({i, 1, "Stone", {}});
  return model;
}
}  // namespace

// A 3 x 1 x 2 model at (10, 5, 20): the cell with voxel index 4 (x 1, z 1) for each turn, and
// the centre of that cell read back.
TEST(BuildingFrame, TheSmallModelAtEachTurn) {
  const ModelTemplate model = Box(3, 1, 2);
  struct Case {
    int rotation;
    Vector3 expected;
  };
  // A quarter turn takes the offset (x, z) to (z, -x): (1, 1) becomes (1, -1) at 90 and (-1, -1)
  // at 180. An angle of 45 gives the same result as no turn.
  const Case cases[] = {{0, {11, 5, 21}}, {90, {11, 5, 19}}, {180, {9, 5, 19}}, {270, {9, 5, 21}}, {45, {11, 5, 21}}};
  for (const Case& c : cases) {
    const BuildingFrame frame(model, {10, 5, 20}, c.rotation);
    const Vector3 at = frame.VoxelPosition(4);
    EXPECT_EQ(at.x, c.expected.x) << c.rotation;
    EXPECT_EQ(at.y, c.expected.y) << c.rotation;
    EXPECT_EQ(at.z, c.expected.z) << c.rotation;
    EXPECT_EQ(frame.VoxelIndexAt(at + Vector3{0.5f, 0.5f, 0.5f}), 4) << c.rotation;
  }
  EXPECT_EQ(BuildingFrame(model, {10, 5, 20}, 90).VoxelIndexAt({11.5f, 5.5f, 19.5f}), 4);
  // Outside the model, in every direction.
  const BuildingFrame turned(model, {10, 5, 20}, 90);
  // At 90 degrees the model covers cells x 10 to 11, y 5 and z 18 to 20; each point lies one cell
  // beyond one of those six sides.
  for (Vector3 outside : {Vector3{12.5f, 5.5f, 19.5f}, Vector3{10.5f, 6.5f, 19.5f}, Vector3{10.5f, 4.5f, 19.5f},
                          Vector3{9.5f, 5.5f, 19.5f}, Vector3{10.5f, 5.5f, 21.5f}, Vector3{10.5f, 5.5f, 17.5f}})
    EXPECT_EQ(turned.VoxelIndexAt(outside), -1);
}

// Every cell of every shipped building, at every turn, lies inside the box DataManager finds the
// building by, and its centre reads back as the same cell.
TEST(BuildingFrame, EveryShippedBuildingRoundTripsAtEveryTurn) {
  BlockTypeList types;
  std::string error;
  ASSERT_TRUE(types.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
  GameCatalogs catalogs;
  ASSERT_TRUE(GameCatalogs::Load(ContentFolder::Path(), types, catalogs, error)) << error;
  const Vector3 origin{-7, 12, 33};
  for (const BuildingData& building : catalogs.Buildings.BuildingDatas) {
    const ModelTemplate& model = *building.ModelDefinition;
    for (int rotation : {0, 90, 180, 270}) {
      const BuildingFrame frame(model, origin, rotation);
      const Vector3 extent = DataManager::RotatedExtent(model.sizeX, model.sizeZ, float(rotation));
      int wrong = 0, outside = 0;
      for (int i = 0; i < int(model.Cells.size()); ++i) {
        const Vector3 centre = frame.CellPosition(i) + Vector3{0.5f, 0.5f, 0.5f};
        // CellPosition takes a place in the cell list, while VoxelIndexAt returns a voxel index,
        // so the two are matched through the cell. Misses are counted to give one message for each
        // building and turn.
        wrong += frame.VoxelIndexAt(centre) != model.Cells[std::size_t(i)].voxelIndex;
        const Vector3 d = frame.CellPosition(i) - origin;
        // A turned extent can be negative, so the box runs from the smaller to the larger of 0 and
        // the extent; 0.01 allows for rounding.
        outside += d.x < std::min(0.0f, extent.x) - 0.01f || d.x > std::max(0.0f, extent.x) + 0.01f ||
                   d.z < std::min(0.0f, extent.z) - 0.01f || d.z > std::max(0.0f, extent.z) + 0.01f;
      }
      EXPECT_EQ(wrong, 0) << building.Name << " at " << rotation;
      EXPECT_EQ(outside, 0) << building.Name << " at " << rotation;
    }
  }
}
