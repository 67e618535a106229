/*
 * Checks how BuildingMaterials adds up the blocks a building takes and sets them against the
 * stock. Of() counts a whole model or a given list of its cells, and Left() counts what a placed
 * building still has open. A Need holds the block's name, the number needed and the number in
 * stock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/BuildingMaterials.h"
#include "platform/engine/ContentFolder.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {
namespace {

using Needs = std::vector<BuildingMaterials::Need>;

// Five cells: stone, bricks, stone, glass (not a ghost), bricks.
class BuildingMaterialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(types.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    model.sizeX = 5, model.sizeY = 1, model.sizeZ = 1;
    const char* names[] = {"Stone Trans", "Bricks Trans", "Stone Trans", "Glass", "Bricks Trans"};
    for (int i = 0; i < 5; ++i) model.Cells.push_back({i, types.Find(names[i]), names[i], {255, 255, 255, 255}});
  }
  BlockTypeList types;
  ModelTemplate model;
  const std::vector<UserData::ItemData> stock{{0, "Stone", 300}, {1, "Bricks", 1}, {2, "Glass", 1}};
};

TEST_F(BuildingMaterialsTest, EachKindIsCountedOnceInTheOrderOfItsFirstCellAgainstTheStock) {
  // A null list means the whole model. Ghosts count as their real block, so the two "Stone Trans"
  // cells become 2 "Stone", while "Glass" counts as itself.
  const Needs whole = BuildingMaterials::Of(model, nullptr, types, stock);
  EXPECT_EQ(whole, (Needs{{"Stone", 2, 300}, {"Bricks", 2, 1}, {"Glass", 1, 1}}));
  EXPECT_FALSE(whole[0].Missing());
  EXPECT_TRUE(whole[1].Missing());
  EXPECT_FALSE(whole[2].Missing()) << "exactly enough";
  EXPECT_EQ(BuildingMaterials::Of(model, nullptr, types, {}), (Needs{{"Stone", 2, 0}, {"Bricks", 2, 0}, {"Glass", 1, 0}}))
      << "a kind the stock has no record of has none";
  // The order of this list, not the model's, decides the result: cell 4 puts bricks before the
  // glass of cell 3.
  const std::vector<std::int32_t> cells{4, 9, -1, 3};
  EXPECT_EQ(BuildingMaterials::Of(model, &cells, types, stock), (Needs{{"Bricks", 1, 1}, {"Glass", 1, 1}}))
      << "cells outside the model count for nothing";
}

TEST_F(BuildingMaterialsTest, APlacedBuildingNeedsWhatItsWaitingAndRemainingCellsTake) {
  UserData::AutoBuildingSaving building;
  building.BitWaiting = {4};
  building.BitIndexRemaining = {2, 3};
  // The remaining cells 2 and 3 come before the waiting cell 4, which puts bricks last.
  EXPECT_EQ(BuildingMaterials::Left(model, building, types, stock),
            (Needs{{"Stone", 1, 300}, {"Glass", 1, 1}, {"Bricks", 1, 1}}));
  // The flag alone settles it: both lists still hold cells here, yet nothing is needed.
  building.HasCompleteAutoBuilding = true;
  EXPECT_TRUE(BuildingMaterials::Left(model, building, types, stock).empty()) << "finished by the builder";
  // Now the flag is off again and it is the empty lists that leave nothing to count.
  building = {};
  EXPECT_TRUE(BuildingMaterials::Left(model, building, types, stock).empty()) << "finished by hand";
}

}  // namespace
}  // namespace Stonemere
