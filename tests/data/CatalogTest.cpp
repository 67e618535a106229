/*
 * Checks the loading of the item, building and level catalogs, first with the shipped content and
 * then with small JSON texts that each break one rule. Block types have to be loaded before the
 * catalogs, because items and building models refer to blocks by name and need a matching ghost
 * type. A load call returns false and fills an error string when it rejects its input, and the
 * tests look for a fixed piece of that string. Rejected item and building texts must also leave
 * the catalog that was passed in as it was.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/GameCatalogs.h"
#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/VoxFile.h"

using namespace Stonemere;

namespace {
// A failed load is reported with EXPECT_TRUE because gtest's ASSERT macros need a function that
// returns void. The test therefore runs on with whatever was loaded, and the printed error tells
// why later checks fail.
BlockTypeList ShippedBlocks() {
  BlockTypeList types;
  std::string error;
  EXPECT_TRUE(types.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
  return types;
}

// Stone and Glass ask for a ghost and Water does not, which gives the tests both outcomes: "Stone
// Trans" can be found, while a lookup of "Water Trans" has to fail. "Marble" is left out so that
// it can stand for an unknown block.
BlockTypeList SmallBlocks() {
  BlockTypeList types;
  std::string error;
  EXPECT_TRUE(types.LoadText(R"({"Blocks":[{"Name":"Stone","Ghost":true},{"Name":"Glass","Ghost":true},)"
                             R"({"Name":"Water"}]})",
                             "blocks.json", error))
      << error;
  return types;
}
}  // namespace

TEST(Catalogs, TheShippedContentLoadsAndIsComplete) {
  const BlockTypeList types = ShippedBlocks();
  GameCatalogs catalogs;
  std::string error;
  ASSERT_TRUE(GameCatalogs::Load(ContentFolder::Path(), types, catalogs, error)) << error;

  const std::vector<Item>& items = catalogs.Items.ItemDatas;
  EXPECT_GE(items.size(), 16u);
  std::set<std::string> colours;
  for (const Item& item : items) {
    EXPECT_EQ(item.TypeItem, TypeItem::Block);
    // An item's ghost is looked up by its block name plus " Trans". An index below
    // FirstContentIndex would not be a type that came from the content file.
    EXPECT_GE(types.Find(item.voxelDefinition + " Trans"), BlockTypeList::FirstContentIndex) << item.Name;
    // The set holds distinct block names, so the check for four colours cannot be met by repeating
    // one wool block.
    if (item.voxelDefinition.ends_with("Wool")) colours.insert(item.voxelDefinition);
  }
  EXPECT_GE(colours.size(), 4u);

  const std::vector<BuildingData>& buildings = catalogs.Buildings.BuildingDatas;
  EXPECT_GE(buildings.size(), 12u);
  std::set<int> tabs;
  // Starting from the largest possible value lets the first building replace it. With an empty
  // list the value would stay there and the upper bound on the smallest model would fail.
  std::size_t smallest = SIZE_MAX, largest = 0;
  int free = 0;
  for (const BuildingData& b : buildings) {
    tabs.insert(b.TagIndex);
    const std::size_t cells = b.ModelDefinition->Cells.size();
    smallest = std::min(smallest, cells);
    largest = std::max(largest, cells);
    // The comparison adds 1 for a building with free copies and 0 otherwise, so this counts
    // buildings, not copies.
    free += b.AmountFree > 0;
    EXPECT_GT(b.ExpReward, 0) << b.Name;
    // Bottom layer first, so building starts at the ground.
    int lastY = 0;
    for (const TemplateCell& cell : b.ModelDefinition->Cells) {
      const int y = b.ModelDefinition->CellPosition(cell.voxelIndex).y;
      // Equal heights are fine, as one layer holds many cells; only a step down fails. Heights 0,
      // 0, 1, 1 pass, and 0, 1, 0 stops at the third cell.
      ASSERT_GE(y, lastY) << b.Name;
      lastY = y;
      ASSERT_TRUE(types[cell.Type].ForAutoBuilding) << b.Name << " cell " << cell.TypeName;
    }
  }
  // Comparing whole sets checks two things at once: no shop tab from 1 to 4 is empty, and no
  // building sits on a tab outside that range.
  EXPECT_EQ(tabs, (std::set<int>{1, 2, 3, 4}));
  EXPECT_LE(smallest, 120u);
  EXPECT_GT(largest, 10000u);
  EXPECT_GE(free, 1);
  EXPECT_EQ(buildings.front().LevelUnlock, 1);

  EXPECT_GE(catalogs.Levels.LevelDatas.size(), 51u);
}

TEST(Catalogs, ContentErrorsNameTheFileTheEntryAndTheField) {
  const BlockTypeList types = SmallBlocks();
  const struct {
    const char* Text;
    const char* Message;
  } itemCases[] = {
      {"{", "items.json: not valid JSON"},
      {R"({"ItemDatas":[{"ID":7E777,"Name":"A","Block":"Stone"}]})", "items.json: not valid JSON"},
      {R"({"Items":[]})", "items.json: ItemDatas: is missing"},
      {R"({"ItemDatas":[]})", "items.json: ItemDatas: is empty"},
      {R"({"ItemDatas":[{"ID":0,"Name":"A","Block":"Stone"},{"ID":2,"Name":"B","Block":"Glass"}]})",
       "items.json: ItemDatas[1] (\"B\").ID: is 2; it must equal the entry's position 1"},
      {R"({"ItemDatas":[{"ID":0,"Name":"A","Block":"Marble"}]})",
       "items.json: ItemDatas[0] (\"A\").Block: names the block type \"Marble\", which content/blocks.json lacks"},
      {R"({"ItemDatas":[{"ID":0,"Name":"A","Block":"Water"}]})", "ItemDatas[0] (\"A\").Block: names \"Water\", which has no ghost type \"Water Trans\""},
      {R"({"ItemDatas":[{"ID":0,"Name":"A"}]})", "items.json: ItemDatas[0] (\"A\").Block: is missing"},
      {R"({"ItemDatas":[{"ID":"0","Name":"A","Block":"Stone"}]})", "items.json: ItemDatas[0] (\"A\").ID: must be a whole number"},
      {R"({"ItemDatas":[{"ID":0,"Name":"A","Block":"Stone","TypeItem":"Food"}]})", "items.json: ItemDatas[0] (\"A\").TypeItem: must be None, Block or Tool"},
      {R"({"ItemDatas":[{"ID":0,"Name":"A","Block":"Stone"},{"ID":1,"Name":"B","Block":"Stone"}]})",
       "items.json: ItemDatas[1] (\"B\").Block: \"Stone\" is already the block of ItemDatas[0]"},
      {R"({"ItemDatas":[7]})", "items.json: ItemDatas[0]: expected an object"},
  };
  for (const auto& c : itemCases) {
    ItemFactory items;
    // Three default items mark the catalog before the load. A loader that cleared or partly filled
    // it before finding the error would change the size and be caught below.
    items.ItemDatas.resize(3);
    std::string error;
    EXPECT_FALSE(ItemFactory::LoadText(c.Text, "items.json", types, items, error)) << c.Text;
    // The message is searched for inside the error, not compared with all of it, so a case may
    // give just the part that matters, as the Water case does by leaving out the file name.
    EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    EXPECT_EQ(items.ItemDatas.size(), 3u) << "a failed load leaves the catalog as it was";
  }

  const struct {
    const char* Text;
    const char* Message;
  } levelCases[] = {
      {R"({"LevelDatas":[{"ExpNeed":100,"GemReward":0,"GoldReward":0},{"ExpNeed":100,"GemReward":0,"GoldReward":0}]})",
       "levels.json: LevelDatas[1].ExpNeed: is 100; it must be more than the previous entry's 100"},
      {R"({"LevelDatas":[{"ExpNeed":0,"GemReward":0,"GoldReward":0},{"ExpNeed":5,"GemReward":0,"GoldReward":0}]})",
       "levels.json: LevelDatas[0].ExpNeed: is 0; it must be more than 0"},
      {R"({"LevelDatas":[{"ExpNeed":10,"GemReward":0,"GoldReward":0}]})", "levels.json: LevelDatas: needs at least two entries"},
      {R"({"LevelDatas":[{"ExpNeed":10,"GemReward":0},{"ExpNeed":20,"GemReward":0,"GoldReward":0}]})",
       "levels.json: LevelDatas[0].GoldReward: is missing"},
  };
  // The level rules are checked one at a time: thresholds must rise strictly, the first must be
  // above 0, and a single entry is too few. The equal pair 100, 100 is therefore refused although
  // neither number is bad by itself.
  for (const auto& c : levelCases) {
    LevelData levels;
    std::string error;
    EXPECT_FALSE(LevelData::LoadText(c.Text, "levels.json", levels, error)) << c.Text;
    EXPECT_NE(error.find(c.Message), std::string::npos) << error;
  }
}

TEST(Catalogs, BuildingModelsAreCheckedAtLoad) {
  const BlockTypeList types = SmallBlocks();
  Testing::TempFolder folder("catalog");
  // Writes a model of two voxels that share palette entry 1, so the block name given here decides
  // whether the model can be used. An ASSERT inside the lambda leaves the lambda only, not the
  // test.
  auto writeModel = [&](const char* name, const char* block) {
    VoxModel model;
    model.SizeX = model.SizeY = model.SizeZ = 2;
    model.Voxels = {{0, 0, 0, 1}, {1, 0, 1, 1}};
    model.Palette[1] = {10, 20, 30, 255};
    model.BlockNames[1] = block;
    std::string error;
    ASSERT_TRUE(VoxFile::Save(folder.Path() / name, model, error)) << error;
  };
  writeModel("good.vox", "Stone");
  writeModel("water.vox", "Water");
  writeModel("unknown.vox", "Marble");
  std::string error;
  // This file exists but is no model, which separates a failed parse from the missing file tried
  // below.
  ASSERT_TRUE(AtomicFile::Write(folder.Path() / "broken.vox", "VOX not really", error));

  const std::string entry =
      R"("Id":0,"Name":"Hut","LevelUnlock":1,"TagIndex":1,"GemReward":1,"GoldReward":2,"ExpReward":3,)"
      R"("AmountFree":1,"Price":10,"TypePrice":"Gold")";
  // The model is kept out of the common fields, so a case can name its own while the rest of the
  // entry stays valid and cannot be the cause of the failure.
  auto file = [&](const std::string& fields) { return R"({"BuildingDatas":[{)" + entry + "," + fields + "}]}"; };

  BuildingFactory buildings;
  ASSERT_TRUE(BuildingFactory::LoadText(file(R"("Model":"good.vox")"), "buildings.json", folder.Path(), types,
                                        buildings, error))
      << error;
  const BuildingData& hut = buildings.BuildingDatas.at(0);
  EXPECT_EQ(hut.Name, "Hut");
  EXPECT_EQ(hut.TypePrice, TypeCoin::Gold);
  EXPECT_EQ(hut.AmountFree, 1);
  ASSERT_EQ(hut.ModelDefinition->Cells.size(), 2u);
  // The block named in the model is Stone, but the cell carries its ghost type. The colour checked
  // next comes from the palette entry of the voxel.
  EXPECT_EQ(hut.ModelDefinition->Cells[0].TypeName, "Stone Trans");
  EXPECT_EQ(hut.ModelDefinition->Cells[0].finalColor, (Color32{10, 20, 30, 255}));

  const struct {
    std::string Fields;
    const char* Message;
  } cases[] = {
      {R"("Model":"missing.vox")", "buildings.json: BuildingDatas[0] (\"Hut\").Model: \"missing.vox\" cannot be used"},
      {R"("Model":"broken.vox")", "buildings.json: BuildingDatas[0] (\"Hut\").Model: \"broken.vox\" cannot be used"},
      {R"("Model":"unknown.vox")", "unknown block \"Marble\""},
      {R"("Model":"water.vox")", "uses the block \"Water\", which has no ghost type"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(BuildingFactory::LoadText(file(c.Fields), "buildings.json", folder.Path(), types, buildings, error));
    EXPECT_NE(error.find(c.Message), std::string::npos) << error;
  }

  const struct {
    const char* Replace;
    const char* With;
    const char* Message;
  } fieldCases[] = {
      {R"("Id":0)", R"("Id":1)", "Id: is 1; it must equal the entry's position 0"},
      {R"("TagIndex":1)", R"("TagIndex":5)", "TagIndex: must be a shop tab from 1 to 4"},
      {R"("TypePrice":"Gold")", R"("TypePrice":"Silver")", "TypePrice: must be Gold or Gem"},
      {R"("Price":10)", R"("Price":-1)", "Price: must not be negative"},
      {R"("LevelUnlock":1)", R"("LevelUnlock":0)", "LevelUnlock: must be 1 or more"},
  };
  for (const auto& c : fieldCases) {
    std::string text = file(R"("Model":"good.vox")");
    // Each case starts from a valid text and changes one field. The search patterns begin with the
    // opening quote, so the one for "Price" cannot match inside "TypePrice".
    text.replace(text.find(c.Replace), std::string(c.Replace).size(), c.With);
    EXPECT_FALSE(BuildingFactory::LoadText(text, "buildings.json", folder.Path(), types, buildings, error)) << text;
    EXPECT_NE(error.find(std::string("buildings.json: BuildingDatas[0] (\"Hut\").") + c.Message), std::string::npos)
        << error;
  }
  // The hut from the first, good load is still the sole entry after all the rejected texts, which
  // were loaded into this same catalog.
  EXPECT_EQ(buildings.BuildingDatas.size(), 1u);
}
