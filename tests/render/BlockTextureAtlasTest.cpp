/*
 * Follows block textures from JSON recipes to the visuals used for meshing, with the game's
 * content files and with small recipes written in place. Block types refer to textures by name,
 * the atlas turns a name into a layer, and the visual table joins the two, so both must be loaded
 * before the table is built. Block and texture names are spelled out in the checks, so renaming
 * one in the content means changing it here as well. Refused recipes are tried on an atlas that
 * already holds a texture, to show that a failed load leaves it usable.
 */
#include <gtest/gtest.h>

#include "platform/engine/ContentFolder.h"
#include "platform/render/BlockTextureAtlas.h"
#include "platform/render/BlockVisualTable.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/Voxel.h"

namespace Stonemere {
namespace {

TEST(BlockTextureAtlasTest, ContentPaintsEveryTextureTheBlocksName) {
  BlockTextureAtlas atlas;
  std::string error;
  ASSERT_TRUE(atlas.LoadFile(ContentFolder::File("textures.json"), error)) << error;
  BlockTypeList types;
  ASSERT_TRUE(types.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
  // Empty names are passed over, so a block type may leave a texture unset; a name that is set
  // must exist in the atlas.
  for (const BlockType& type : types.All())
    for (const std::string& name : type.Textures)
      if (!name.empty()) {
        EXPECT_TRUE(atlas.Has(name)) << type.Name << " uses \"" << name << "\"";
      }
  // Faces that must look see-through do, the rest are solid.
  EXPECT_EQ(atlas.Alpha(atlas.Layer("stone")), TextureAlpha::Opaque);
  // Cutout and Blended are kept apart because the block visuals depend on it: leaves are expected
  // in the Cutout pass and glass in the Transparent one.
  EXPECT_EQ(atlas.Alpha(atlas.Layer("leaves")), TextureAlpha::Cutout);
  EXPECT_EQ(atlas.Alpha(atlas.Layer("tall_grass")), TextureAlpha::Cutout);
  EXPECT_EQ(atlas.Alpha(atlas.Layer("water")), TextureAlpha::Blended);
  EXPECT_EQ(atlas.Alpha(atlas.Layer("glass")), TextureAlpha::Blended);
  // Painting is repeatable and textures differ from each other.
  BlockTextureAtlas again;
  ASSERT_TRUE(again.LoadFile(ContentFolder::File("textures.json"), error));
  const int stone = atlas.Layer("stone"), dirt = atlas.Layer("dirt");
  // The layer number comes from `atlas` but is used on `again` too, so this relies on two loads of
  // the same file numbering their layers alike.
  EXPECT_TRUE(std::equal(atlas.Pixels(stone), atlas.Pixels(stone) + 256, again.Pixels(stone)));
  EXPECT_FALSE(std::equal(atlas.Pixels(stone), atlas.Pixels(stone) + 256, atlas.Pixels(dirt)));
}

TEST(BlockTextureAtlasTest, BadRecipesAreRefusedWithTheFileAndProblemNamed) {
  BlockTextureAtlas atlas;
  std::string error;
  // "a" is the texture that must survive; the recipes below use "b" or no name, so none of them
  // could put "a" back.
  ASSERT_TRUE(atlas.LoadText(R"({"Textures": [{"Name": "a", "Pattern": "Noise", "Colors": ["#102030"]}]})", "t.json", error));
  struct Case {
    const char* Text;
    const char* Mentions;
  } cases[] = {
      {"{", "bad.json: not valid JSON"},
      {R"({"Things": []})", "bad.json: Textures: is missing"},
      {R"({"Textures": [{"Name": "b", "Pattern": "Swirl", "Colors": ["#102030"]}]})", "bad.json: Textures[0] (\"b\").Pattern: is the unknown pattern \"Swirl\""},
      {R"({"Textures": [{"Name": "b", "Pattern": "Noise", "Colors": ["blue"]}]})", "bad.json: Textures[0] (\"b\").Colors: holds \"blue\", not a colour"},
      {R"({"Textures": [{"Name": "b", "Pattern": "Noise", "Colors": ["#1020"]}]})", "Textures[0] (\"b\").Colors: holds \"#1020\", not a colour"},
      {R"({"Textures": [{"Name": "b", "Pattern": "Noise"}]})", "bad.json: Textures[0] (\"b\").Colors: is missing"},
      {R"({"Textures": [{"Pattern": "Noise", "Colors": ["#102030"]}]})", "bad.json: Textures[0].Name: is missing"},
      {R"({"Textures": [{"Name": "b", "Pattern": "Noise", "Colors": ["#102030"], "Seed": -4}]})", "Textures[0] (\"b\").Seed: must be 0..4294967295"},
      {R"({"Textures": [{"Name": "b", "Pattern": "Noise", "Colors": ["#102030"], "Seed": 4611686018427387904}]})",
       "bad.json: Textures[0] (\"b\").Seed: must be 0..4294967295"},
      {R"({"Textures": [{"Name": "b", "Pattern": "Noise", "Colors": ["#102030"], "Seed": 4294967296}]})", "Textures[0] (\"b\").Seed: must be 0..4294967295"},
  };
  // The seed cases probe both ends of the range. 4294967296 is one past the largest 32-bit value,
  // and both it and 4611686018427387904 would become 0 if cut to 32 bits, so the range has to be
  // checked before the number is narrowed.
  for (const Case& c : cases) {
    // Without this, a message left by the previous case could satisfy the checks below.
    error.clear();
    EXPECT_FALSE(atlas.LoadText(c.Text, "bad.json", error)) << c.Text;
    // Checked separately because some of the expected fragments leave out the file name.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.Mentions), std::string::npos) << error;
    EXPECT_TRUE(atlas.Has("a")) << "the atlas keeps what it had";
  }
  // An unknown name yields a reserved layer and not an error, so a misspelt name in a lookup goes
  // unnoticed unless Has is asked.
  EXPECT_EQ(atlas.Layer("nothing"), BlockTextureAtlas::MissingLayer);
}

TEST(BlockVisualTableTest, BlockTypesMapToPassesAndGhostsAreTintedGlass) {
  BlockTextureAtlas atlas;
  BlockTypeList types;
  std::string error;
  ASSERT_TRUE(atlas.LoadFile(ContentFolder::File("textures.json"), error)) << error;
  ASSERT_TRUE(types.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
  const Color32 ghostTint{100, 150, 250, 90};
  std::vector<std::string> missing;
  const BlockVisualTable table = BlockVisualTable::Build(types, atlas, ghostTint, &missing);
  EXPECT_TRUE(missing.empty());
  // Looks up by the block's name, which is not its texture's name: the block is "Tall Grass", the
  // texture "tall_grass".
  auto visual = [&](const char* name) { return table.At(types.Find(name)); };
  EXPECT_EQ(visual("Stone").Pass, MeshPass::Opaque);
  EXPECT_TRUE(visual("Stone").Occludes());
  EXPECT_EQ(visual("Leaves").Pass, MeshPass::Cutout);
  EXPECT_EQ(visual("Glass").Pass, MeshPass::Transparent);
  EXPECT_EQ(visual("Water").Kind, BlockVisual::Shape::Water);
  EXPECT_EQ(visual("Tall Grass").Kind, BlockVisual::Shape::Cross);
  EXPECT_EQ(visual("Stone Trans").Pass, MeshPass::Transparent);
  EXPECT_EQ(visual("Stone Trans").Tint, ghostTint);
  // A ghost has the shape of stone but must not hide the faces of blocks behind it, which show
  // through its tint.
  EXPECT_FALSE(visual("Stone Trans").Occludes());
  // Layers are indexed by face direction: 0 is the top, 1 the bottom and 4 one of the sides, so
  // grass needs three different textures.
  EXPECT_EQ(visual("Grass").Layers[0], atlas.Layer("grass_top"));
  EXPECT_EQ(visual("Grass").Layers[1], atlas.Layer("dirt"));
  EXPECT_EQ(visual("Grass").Layers[4], atlas.Layer("grass_side"));
  EXPECT_EQ(table.At(Voxel::Hole).Kind, BlockVisual::Shape::None);
  // Even a type number this high must be answered, with no flags set, so such a cell does not
  // count as an occluder.
  EXPECT_EQ(table.Flags(60000), 0);
}

}  // namespace
}  // namespace Stonemere
