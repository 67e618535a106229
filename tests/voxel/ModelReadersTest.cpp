/*
 * Checks the readers that turn model bytes into voxel data: MagicaVoxel files, the templates built
 * from them, and the compact FastVolume format. A small model goes through Serialize, Parse and
 * ModelTemplate::FromVox, which swaps the axes, sorts the cells and picks block names. Damaged
 * copies of the same bytes must then fail with a fitting message. The FastVolume test does the
 * same with short byte lists written out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/ModelTemplate.h"
#include "platform/voxel/VoxFile.h"
#include "platform/voxel/VoxUtils.h"

namespace Stonemere {
namespace {

VoxModel SmallHouse() {
  VoxModel m;
  m.SizeX = 3;
  m.SizeY = 2;  // depth in MagicaVoxel's Y
  m.SizeZ = 4;  // height in MagicaVoxel's Z
  m.Palette[1] = {200, 10, 10, 255};
  m.Palette[2] = {10, 200, 10, 255};
  m.BlockNames[1] = "Bricks";
  // Each voxel is x, y, z and a palette index. The highest one comes first on purpose of the order
  // check: the template has to sort them itself. Palette entry 2 has no block name, so its voxels
  // use the fallback block.
  m.Voxels = {{2, 1, 3, 1}, {0, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}};
  return m;
}

BlockTypeList Types() {
  BlockTypeList list;
  std::string error;
  // "Ghost": true makes the list add a "Bricks Trans" type next to Bricks. Stone gets none, which
  // the fallback check relies on.
  EXPECT_TRUE(list.LoadText(R"({"Blocks": [{"Name": "Bricks", "Ghost": true}, {"Name": "Stone"}]})", "b", error));
  return list;
}

TEST(VoxFile, RoundTripBuildsAYUpTemplateInBuildOrderWithGhostTypes) {
  const std::vector<std::uint8_t> bytes = VoxFile::Serialize(SmallHouse());
  VoxModel read;
  std::string error;
  ASSERT_TRUE(VoxFile::Parse(bytes, read, error)) << error;
  EXPECT_EQ(read.Voxels.size(), 4u);
  EXPECT_EQ(read.BlockNames[1], "Bricks");
  EXPECT_EQ(read.Palette[2], (Color32{10, 200, 10, 255}));

  const BlockTypeList types = Types();
  ModelTemplate t;
  ASSERT_TRUE(ModelTemplate::FromVox(read, types, true, "Stone", t, error)) << error;
  // MagicaVoxel's height is Z and the template's is Y, so 3 x 2 x 4 becomes 3 x 4 x 2, and the
  // voxel at (2, 1, 3) ends up at (2, 3, 1).
  EXPECT_EQ(t.sizeX, 3);
  EXPECT_EQ(t.sizeY, 4);
  EXPECT_EQ(t.sizeZ, 2);
  // Stops the test on a wrong count, because the lines below index four cells.
  ASSERT_EQ(t.Cells.size(), 4u);
  // Ascending voxelIndex: (0,0,0), (1,0,0), (0,0,1), then the top cell (2,3,1).
  EXPECT_EQ(t.Cells[0].voxelIndex, 0);
  EXPECT_EQ(t.Cells[0].TypeName, "Bricks Trans");
  EXPECT_EQ(t.Cells[0].finalColor, (Color32{200, 10, 10, 255}));
  EXPECT_EQ(t.Cells[1].voxelIndex, 1);
  EXPECT_EQ(t.Cells[1].TypeName, "Stone");  // no ghost of the fallback block exists
  EXPECT_EQ(t.Cells[2].voxelIndex, t.VoxelIndex(0, 0, 1));
  EXPECT_EQ(t.Cells[3].voxelIndex, t.VoxelIndex(2, 3, 1));
  EXPECT_EQ(t.CellPosition(t.Cells[3].voxelIndex), (Vector3Int{2, 3, 1}));

  VoxModel unknown = read;
  // An unnamed palette entry takes the fallback, but a name that the block list does not have
  // fails the whole conversion.
  unknown.BlockNames[2] = "Marble";
  EXPECT_FALSE(ModelTemplate::FromVox(unknown, types, true, "Stone", t, error));
  EXPECT_NE(error.find("Marble"), std::string::npos);
}

TEST(VoxFile, EveryTruncationAndCorruptionIsAnErrorNotACrash) {
  const std::vector<std::uint8_t> good = VoxFile::Serialize(SmallHouse());
  // Each proper prefix of the file is tried, including the empty one at n = 0, and each must fail
  // with a message.
  for (std::size_t n = 0; n < good.size(); ++n) {
    VoxModel m;
    std::string error;
    EXPECT_FALSE(VoxFile::Parse(std::span(good.data(), n), m, error)) << n;
    EXPECT_FALSE(error.empty());
  }
  // Changes one byte in a fresh copy of the good file, so the damage from one call does not carry
  // over to the next.
  auto corrupt = [&](std::size_t offset, std::uint8_t value, const char* expected) {
    std::vector<std::uint8_t> bad = good;
    bad[offset] = value;
    VoxModel m;
    std::string error;
    EXPECT_FALSE(VoxFile::Parse(bad, m, error)) << offset;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  };
  // The offsets follow the file layout: an 8-byte file header and the 12-byte MAIN header put SIZE
  // at 20. SIZE has a 12-byte header and 12 bytes of content, so XYZI starts at 44, its voxel
  // count at 56 and the first voxel at 60.
  corrupt(0, 'W', "not a MagicaVoxel file");
  corrupt(16, 0xFF, "longer than the data");       // MAIN children size
  corrupt(20 + 12, 0, "outside 1..256");           // SIZE x = 0
  corrupt(20 + 24 + 12 + 4, 9, "outside the model size");  // first voxel's x
  corrupt(20 + 24 + 12 + 4, 3, "outside the model size");  // x equal to the width (3)
  corrupt(20 + 24 + 12 + 5, 2, "outside the model size");  // y equal to the depth (2)
  corrupt(20 + 24 + 12 + 6, 4, "outside the model size");  // z equal to the height (4)
  corrupt(20 + 24 + 12, 0xFF, "fewer voxels");     // XYZI count low byte
}

TEST(VoxUtils, FastVolumeReadsGroupsAndRefusesOutOfBoundsOrShortData) {
  FastVolume v;
  std::string error;
  // The header is three sizes and a group count. 2 * 3 * 4 gives the 24 cells expected below.
  ASSERT_TRUE(VoxUtils::LoadFastVolume(std::vector<std::uint8_t>{2, 3, 4, 0}, v, error)) << error;
  EXPECT_EQ(v.Values, std::vector<std::uint8_t>(24, 0));  // no groups: all zero

  // Each group is a value, a 4-byte little-endian cell count and then three coordinates per cell.
  // Here 7 goes to (1, 2, 3) and (0, 0, 0), and 9 goes to (0, 0, 1).
  const std::vector<std::uint8_t> two = {2, 3, 4, 2, 7, 2, 0, 0, 0, 1, 2, 3, 0, 0, 0, 9, 1, 0, 0, 0, 0, 0, 1};
  ASSERT_TRUE(VoxUtils::LoadFastVolume(two, v, error)) << error;
  EXPECT_EQ(v.At(1, 2, 3), 7);
  EXPECT_EQ(v.At(0, 0, 0), 7);
  EXPECT_EQ(v.At(0, 0, 1), 9);
  FastVolume again;
  ASSERT_TRUE(VoxUtils::LoadFastVolume(VoxUtils::SaveFastVolume(v), again, error));
  EXPECT_EQ(again.Values, v.Values);

  // The count is read as signed, so four 0xFF bytes are -1 and must be refused. A coordinate equal
  // to the size is already outside: x 2 of 2, z 4 of 4. The last entry declares two groups but
  // ends after the first, and groups are numbered from 0.
  const struct {
    std::vector<std::uint8_t> Bytes;
    const char* Expected;
  } bad[] = {
      {{2, 3}, "4-byte header"},
      {{2, 3, 4, 1, 7, 1, 0}, "inside the header of value group 0"},
      {{2, 3, 4, 1, 7, 2, 0, 0, 0, 1, 2, 3}, "declares 2 cells"},
      {{2, 3, 4, 1, 7, 0xFF, 0xFF, 0xFF, 0xFF}, "declares -1 cells"},
      {{2, 3, 4, 1, 7, 1, 0, 0, 0, 2, 0, 0}, "outside the volume size"},
      {{2, 3, 4, 1, 7, 1, 0, 0, 0, 0, 0, 4}, "outside the volume size"},
      {{2, 3, 4, 2, 7, 1, 0, 0, 0, 0, 0, 0}, "value group 1"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(VoxUtils::LoadFastVolume(c.Bytes, v, error));
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace Stonemere
