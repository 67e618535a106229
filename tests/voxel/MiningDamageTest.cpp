/*
 * Checks which blocks can be mined, how hits add up on a cell until its block breaks, and which
 * cells a radius covers. Damage is kept per cell and stays until Forget is called, even after a
 * hit that breaks the block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/voxel/BlockType.h"
#include "platform/voxel/MiningDamage.h"

namespace Stonemere {
namespace {

TEST(MiningDamage, OnlyOrdinaryBlocksCanBeMined) {
  BlockType plain, bedrock, builder, water;
  bedrock.IsBedrock = true;
  builder.ForAutoBuilding = true;
  water.IsWater = true;
  EXPECT_TRUE(MiningDamage::CanMine(plain));
  for (const BlockType* spared : {&bedrock, &builder, &water}) EXPECT_FALSE(MiningDamage::CanMine(*spared));
}

TEST(MiningDamage, HitsAddUpPerCellUntilTheResistanceAndAForgottenCellStartsAgain) {
  BlockType stone, glass;
  stone.Resistance = 100;
  glass.Resistance = 0;
  MiningDamage damage;
  EXPECT_FALSE(damage.Add({1, 2, 3}, stone, 60));
  EXPECT_FLOAT_EQ(damage.Of({1, 2, 3}), 60.0f);
  EXPECT_EQ(damage.Of({1, 2, -3}), 0.0f);  // cells apart, negatives too
  EXPECT_TRUE(damage.Add({1, 2, 3}, stone, 40));  // exactly the resistance breaks it
  damage.Forget({1, 2, 3});
  EXPECT_EQ(damage.Of({1, 2, 3}), 0.0f);
  // Without the Forget above, this hit would bring the total to 160 and break the block again.
  EXPECT_FALSE(damage.Add({1, 2, 3}, stone, 60));
  EXPECT_TRUE(damage.Add({0, 0, 0}, glass, 0));  // no resistance: the first hit breaks it
}

TEST(MiningDamage, TheCellsWithinARadiusFormABall) {
  struct Case {
    int Radius;
    std::size_t Cells;
  };
  // A cell counts if its squared distance is at most the squared radius. For radius 2 that gives 1
  // + 6 + 12 + 8 + 6 = 33 cells at squared distances 0 to 4. A negative radius still yields the
  // centre cell.
  for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{1, 7}, Case{2, 33}}) {
    std::vector<Vector3Int> cells;
    MiningDamage::ForEachCellWithin({10, -5, 0}, c.Radius, [&](Vector3Int cell) { cells.push_back(cell); });
    EXPECT_EQ(cells.size(), c.Cells) << "radius " << c.Radius;
    EXPECT_NE(std::find(cells.begin(), cells.end(), Vector3Int{10, -5, 0}), cells.end());
  }
}

}  // namespace
}  // namespace Stonemere
