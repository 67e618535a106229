/*
 * Checks how block definitions are read from JSON into a BlockTypeList. The first test loads the
 * shipped blocks.json and checks the blocks and ghost links in it. The second reads a small text
 * and compares the parsed attributes and name links, and the last feeds malformed input and checks
 * the message and the unchanged list. Loading reports failure through its return value and an
 * error string, which the tests print when a load goes wrong.
 */
#include <gtest/gtest.h>

#include "platform/engine/ContentFolder.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {
namespace {

TEST(BlockTypeList, ShippedContentLoadsWithGhostsLinkedToTheirBlocks) {
  BlockTypeList list;
  std::string error;
  ASSERT_TRUE(list.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
  // Low indices belong to built-in entries such as these two; blocks read from a file are numbered
  // from FirstContentIndex on.
  EXPECT_EQ(list[0].Name, "Empty");
  EXPECT_EQ(list[2].Name, "Hole");
  for (const char* name : {"Grass", "Dirt", "Stone", "Sand", "Water", "Bedrock", "Log", "Leaves", "Tall Grass"})
    EXPECT_NE(list.Find(name), BlockType::None) << name;
  EXPECT_TRUE(list.FindType("Bedrock")->IsBedrock);
  EXPECT_TRUE(list.FindType("Tall Grass")->IsCross());
  EXPECT_TRUE(list.FindType("Tall Grass")->IsVegetation);
  EXPECT_TRUE(list.FindType("Water")->IsWater);
  EXPECT_FALSE(list.FindType("Water")->Solid);

  int ghosts = 0;
  for (const BlockType& t : list.All()) {
    if (!t.ForAutoBuilding) continue;
    ++ghosts;
    // Stops the test here if the link is missing, because the next line uses it as an index into
    // the list.
    ASSERT_NE(t.ReplacementType, BlockType::None) << t.Name;
    const BlockType& real = list[t.ReplacementType];
    // A ghost is tied to its block in two ways that must agree: by the index in ReplacementType
    // and by the name, as "X Trans" for block "X". The block it points to must not be a ghost
    // itself.
    EXPECT_EQ(t.Name, real.Name + " Trans");
    EXPECT_FALSE(real.ForAutoBuilding);
    EXPECT_TRUE(t.Translucent);
    EXPECT_EQ(t.Tint, real.Tint);
  }
  // Without a lower bound the loop would also pass on content that has no ghosts at all.
  EXPECT_GE(ghosts, 16);
}

TEST(BlockTypeList, ReadsAttributesAndResolvesLinksByName) {
  BlockTypeList list;
  std::string error;
  // Slab refers to "Double" and "Slab Up", which come later in the array, so links can only be
  // resolved once all names are known.
  const char* text = R"({"Blocks": [
    {"Name": "Slab", "PromotionType": "Double", "UpsideDownVariant": "Slab Up", "AllowUpsideDown": true,
     "Tint": [10, 20, 30], "Textures": {"Side": "s", "Top": "t"}, "Sounds": {"Place": "p", "Break": "b"},
     "Resistance": 7, "Drops": "Double", "Opacity": 9, "Layer": 3},
    {"Name": "Slab Up", "IsUpsideDown": true},
    {"Name": "Double"},
    {"Name": "Kelp", "Render": "Cross"},
    {"Name": "Pond", "Render": "Water", "WaterHeight": 12, "DiveColor": [1, 2, 3, 4]}
  ]})";
  ASSERT_TRUE(list.LoadText(text, "blocks.json", error)) << error;
  const BlockType& slab = *list.FindType("Slab");
  EXPECT_EQ(slab.Index, BlockTypeList::FirstContentIndex);
  EXPECT_EQ(slab.PromotionType, list.Find("Double"));
  EXPECT_EQ(slab.UpsideDownVariant, list.Find("Slab Up"));
  EXPECT_EQ(slab.DropType, list.Find("Double"));
  EXPECT_TRUE(slab.AllowUpsideDown);
  // The text gives three components, so alpha falls back to 255; the four-component DiveColor
  // below keeps its own alpha of 4.
  EXPECT_EQ(slab.Tint, (Color32{10, 20, 30, 255}));
  EXPECT_EQ(slab.Texture(BlockFace::Top), "t");
  // "Side" supplies the West face. The bottom face is not given, and it stays empty instead of
  // borrowing the side texture.
  EXPECT_EQ(slab.Texture(BlockFace::West), "s");
  EXPECT_EQ(slab.Texture(BlockFace::Bottom), "");
  EXPECT_EQ(slab.PlaceSound, "p");
  EXPECT_EQ(slab.BreakSound, "b");
  EXPECT_FLOAT_EQ(slab.Resistance, 7.0f);
  EXPECT_EQ(slab.Opacity, 9);
  EXPECT_EQ(slab.Layer, 3);
  EXPECT_TRUE(list.FindType("Slab Up")->IsUpsideDown);
  // Nothing in the text says that Kelp is not solid; that follows from its "Cross" rendering.
  EXPECT_FALSE(list.FindType("Kelp")->Solid);
  EXPECT_EQ(list.FindType("Pond")->WaterHeight, 12);
  EXPECT_EQ(list.FindType("Pond")->DiveColor, (Color32{1, 2, 3, 4}));
}

TEST(BlockTypeList, MalformedFilesAreRefusedWithTheFileNameAndTheListKept) {
  // Errors found while reading a block carry its position, as in Blocks[0]. Links and ghost rules
  // are reported by name alone, as in Blocks ("A"). The huge numbers must be refused, not
  // narrowed: 4294967297 is 2^32 + 1 and would turn into a valid 1 if cut to 32 bits.
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"{not json", "mods/blocks.json: not valid JSON"},
      {R"({"Things": []})", "mods/blocks.json: expected an object with a \"Blocks\" array"},
      {R"({"Blocks": [{"Opacity": 3}]})", "mods/blocks.json: Blocks[0].Name: is missing"},
      {R"({"Blocks": [{"Name": "A", "Opacity": 99}]})", "mods/blocks.json: Blocks[0] (\"A\").Opacity: must be 0..15"},
      {R"({"Blocks": [{"Name": "A", "Opacity": "x"}]})", "mods/blocks.json: Blocks[0] (\"A\").Opacity: must be a whole number"},
      {R"({"Blocks": [{"Name": "A", "Opacity": 9.99998e9}]})", "mods/blocks.json: Blocks[0] (\"A\").Opacity: is out of range"},
      {R"({"Blocks": [{"Name": "A", "WaterHeight": -1e300}]})", "mods/blocks.json: Blocks[0] (\"A\").WaterHeight: is out of range"},
      {R"({"Blocks": [{"Name": "A", "Color": [4294967297, 0, 0]}]})", "mods/blocks.json: Blocks[0] (\"A\").Color: must be [r, g, b(, a)]"},
      {R"({"Blocks": [{"Name": "A", "Render": "Sphere"}]})", "mods/blocks.json: Blocks[0] (\"A\").Render: must be Cube"},
      {R"({"Blocks": [{"Name": "A"}, {"Name": "A"}]})", "mods/blocks.json: Blocks[1] (\"A\").Name: is used twice"},
      {R"({"Blocks": [{"Name": "A", "Drops": "Nothing"}]})", "mods/blocks.json: Blocks (\"A\").Drops: names an unknown block \"Nothing\""},
      {R"({"Blocks": [{"Name": "A", "ForAutoBuilding": true}]})", "mods/blocks.json: Blocks (\"A\").ReplacementType: is missing on a ghost"},
      {R"({"Blocks": [{"Name": "A", "Color": [1, 2]}]})", "mods/blocks.json: Blocks[0] (\"A\").Color: must be [r, g, b(, a)]"},
  };
  for (const auto& c : cases) {
    // A new list for each case, so the count below shows what this one load left behind.
    BlockTypeList list;
    std::string error;
    EXPECT_FALSE(list.LoadText(c.Text, "mods/blocks.json", error)) << c.Text;
    EXPECT_NE(error.find("mods/blocks.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    // Only the built-in entries remain. In the duplicate-name case this means that the first,
    // valid "A" was not kept either.
    EXPECT_EQ(list.Count(), BlockTypeList::FirstContentIndex);
  }
  BlockTypeList list;
  std::string error;
  EXPECT_FALSE(list.LoadFile("/nonexistent/blocks.json", error));
  EXPECT_NE(error.find("/nonexistent/blocks.json"), std::string::npos);
}

}  // namespace
}  // namespace Stonemere
