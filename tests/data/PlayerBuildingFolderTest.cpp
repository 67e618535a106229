/*
 * Runs saved buildings through a round trip on disk: a model and its entry are saved as a .vox and
 * a .json with the same stem, then joined to a catalog that already holds the shipped buildings.
 * The fixture supplies the model, the entry, a temporary data folder and the block types, and its
 * Names helper turns a joined catalog into a list that is easy to compare. Since an id is a
 * position in that list, the tests watch which slot a building lands in as files are moved,
 * removed, damaged or renamed. They also cover the id registry file that lies in the data folder
 * beside the buildings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/BuildingFactory.h"
#include "data/BuildingIdRegistry.h"
#include "data/BuildingSidecar.h"
#include "data/PlayerBuildingFolder.h"
#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {
namespace {

// The shipped ids are 0 and 1, so the first building of the player's lands at index 2, and this
// constant doubles as its index.
constexpr int Shipped = 2;
// Passed to Join as the end of the level table; the sidecar with LevelUnlock 11 lies one past it.
constexpr int HighestLevel = 10;

// A data folder's buildings/ joined to a catalog of two shipped buildings.
class PlayerBuildingFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The types have to be loaded before Model() looks up its ghosts by name and before Save or
    // Join uses them.
    ASSERT_TRUE(types.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    Log::SetEchoToStderr(false);
  }
  void TearDown() override { Log::SetEchoToStderr(true); }

  // Two stone ghosts and a brick ghost tinted red, 2 x 2 x 1.
  ModelTemplate Model() const {
    ModelTemplate model;
    model.sizeX = 2, model.sizeY = 2, model.sizeZ = 1;
    const int stone = types.Find("Stone Trans"), bricks = types.Find("Bricks Trans");
    // The cells are sparse: of the four positions 0 to 3, position 2 is left empty, so the round
    // trip also has to preserve a gap.
    model.Cells = {{0, stone, "Stone Trans", {255, 255, 255, 255}},
                   {1, stone, "Stone Trans", {255, 255, 255, 255}},
                   {3, bricks, "Bricks Trans", {200, 30, 30, 255}}};
    return model;
  }
  BuildingData Entry(const std::string& name) const {
    BuildingData building;
    building.Name = name;
    building.LevelUnlock = 2;
    building.TagIndex = 3;
    building.GoldReward = 40;
    building.ExpReward = 25;
    building.Price = 12;
    building.TypePrice = TypeCoin::Gem;
    return building;
  }
  std::filesystem::path Save(const std::string& name) {
    std::filesystem::path saved;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. After a failure the test goes on with whatever path was set.
    EXPECT_TRUE(PlayerBuildingFolder::Save(folder.Path(), "made", Model(), Entry(name), types, saved, error)) << error;
    return saved;
  }
  BuildingFactory Join() {
    // Each call starts from a new catalog, so an id that stays the same between two joins has been
    // carried by the files in the folder and not by memory.
    BuildingFactory catalog;
    for (int id = 0; id < Shipped; ++id) {
      BuildingData shipped = Entry("Shipped " + std::to_string(id));
      // The id must equal the position in BuildingDatas, since Names checks that for the shipped
      // entries too.
      shipped.Id = id;
      shipped.ModelDefinition = std::make_shared<ModelTemplate>(Model());
      catalog.BuildingDatas.push_back(shipped);
    }
    PlayerBuildingFolder::Join(folder.Path(), types, HighestLevel, catalog);
    return catalog;
  }
  // Each entry's id and name, with "-" for one that is not offered.
  static std::vector<std::string> Names(const BuildingFactory& catalog) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < catalog.BuildingDatas.size(); ++i) {
      const BuildingData& entry = catalog.BuildingDatas[i];
      // Every use of Names therefore also checks that ids run 0, 1, 2 and so on without a gap,
      // including the slots shown as "-".
      EXPECT_EQ(entry.Id, int(i));
      names.push_back(entry.Offered() ? entry.Name : "-");
    }
    return names;
  }
  void Write(const std::filesystem::path& file, const std::string& text) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, text, error)) << error;
  }
  std::filesystem::path Buildings() const { return folder.Path() / PlayerBuildingFolder::FolderName; }

  Testing::TempFolder folder{"playerbuildings"};
  BlockTypeList types;
};

TEST_F(PlayerBuildingFolderTest, ASavedBuildingJoinsAfterTheShippedOnesAsItWasSaved) {
  const std::filesystem::path saved = Save("Gate");
  // The stem passed to Save gets a number, starting at 1, and the returned path is that of the
  // model, not of the sidecar.
  EXPECT_EQ(saved, Buildings() / "made-1.vox");
  EXPECT_TRUE(std::filesystem::exists(Buildings() / "made-1.json"));
  const BuildingFactory catalog = Join();
  ASSERT_EQ(Names(catalog), (std::vector<std::string>{"Shipped 0", "Shipped 1", "Gate"}));
  const BuildingData& gate = catalog.BuildingDatas[Shipped];
  EXPECT_EQ(gate.LevelUnlock, 2);
  EXPECT_EQ(gate.TagIndex, 3);
  EXPECT_EQ(gate.GoldReward, 40);
  EXPECT_EQ(gate.ExpReward, 25);
  EXPECT_EQ(gate.Price, 12);
  EXPECT_EQ(gate.TypePrice, TypeCoin::Gem);
  EXPECT_EQ(gate.Icon, "building-made-1") << "a thumbnail of its own";
  const ModelTemplate expected = Model();
  const ModelTemplate& model = *gate.ModelDefinition;
  // Size and cells are compared with a freshly made Model(), in the same cell order, so a save
  // that reordered cells would fail here as well.
  EXPECT_EQ((Vector3Int{model.sizeX, model.sizeY, model.sizeZ}), (Vector3Int{2, 2, 1}));
  ASSERT_EQ(model.Cells.size(), expected.Cells.size());
  for (std::size_t i = 0; i < model.Cells.size(); ++i) {
    EXPECT_EQ(model.Cells[i].voxelIndex, expected.Cells[i].voxelIndex);
    EXPECT_EQ(model.Cells[i].Type, expected.Cells[i].Type);
    EXPECT_EQ(model.Cells[i].finalColor, expected.Cells[i].finalColor);
  }
  EXPECT_EQ(Save("Second"), Buildings() / "made-2.vox") << "a saved building is never written over";
}

// Placed buildings and ownership records name a building by its position: whatever files come
// and go, a building keeps its id, and one whose file has gone keeps its place unoffered.
TEST_F(PlayerBuildingFolderTest, IdsStayWithTheirFilesWhateverComesAndGoes) {
  // Takes away both files of a building, unlike the renames of a .vox alone further down, which
  // leave the sidecar behind.
  const auto remove = [&](const char* stem) {
    std::filesystem::remove(Buildings() / (std::string(stem) + ".vox"));
    std::filesystem::remove(Buildings() / (std::string(stem) + ".json"));
  };
  Save("A");
  Save("B");
  // This join settles the ids the rest of the test relies on: A has 2 and B has 3.
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "A", "B"}));
  // Only the model leaves the folder. Slot 2 must stay in the list as "-", because closing the gap
  // would move B from 3 to 2 and change what a placed B refers to.
  std::filesystem::rename(Buildings() / "made-1.vox", folder.Path() / "a.vox");
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "-", "B"})) << "A's model has gone";
  // C gets the number 3 although made-1.vox is absent, so A can later return to its own name and
  // id.
  EXPECT_EQ(Save("C"), Buildings() / "made-3.vox");
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "-", "B", "C"}));
  std::filesystem::rename(folder.Path() / "a.vox", Buildings() / "made-1.vox");
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "A", "B", "C"})) << "A is back";
  remove("made-2");
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "A", "-", "C"}));
  // Neither file of made-2 exists any more, so looking at the folder alone would find the number 2
  // free. D still becomes made-4 and takes id 5.
  EXPECT_EQ(Save("D"), Buildings() / "made-4.vox") << "B's name stays B's, so D cannot take its id";
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "A", "-", "C", "D"}));
  // An id belongs to the file stem, not to the Name inside the sidecar. The slots end up as A 2,
  // B's empty 3, C's old and now empty 4, D 5, and the renamed C 6.
  std::filesystem::rename(Buildings() / "made-3.vox", Buildings() / "other.vox");
  std::filesystem::rename(Buildings() / "made-3.json", Buildings() / "other.json");
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "A", "-", "-", "D", "C"}))
      << "a renamed file is a new building";
}

TEST_F(PlayerBuildingFolderTest, ABadModelOrSidecarIsLeftOutWithItsReasonAndTheRestJoins) {
  // This has to be saved first: its made-1.vox is the readable model that the "copy" cases
  // duplicate, so that in those cases only the sidecar is at fault.
  Save("Good");
  const std::string sidecar = BuildingSidecar::Text(Entry("Bad"));
  const struct {
    const char* stem;
    const char* vox;   // nullptr: no model file
    std::string json;  // empty: no sidecar
    std::string message;
  } cases[] = {
      {"cut", "VOX \x96", sidecar, "cut.vox: "},
      {"lonely", nullptr, sidecar, "lonely.json: there is no model lonely.vox beside it; left out"},
      {"nosidecar", "copy", "", "nosidecar.vox: its sidecar nosidecar.json cannot be read"},
      {"notjson", "copy", "{\"Name\": ", "notjson.json: "},
      {"price", "copy", "{\"Name\": \"P\", \"LevelUnlock\": 1, \"TagIndex\": 1, \"GemReward\": 0, \"GoldReward\": 0, "
                       "\"ExpReward\": 0, \"AmountFree\": 0, \"Price\": -4, \"TypePrice\": \"Gold\"}",
       "price.json: Price: must not be negative; left out"},
      {"level", "copy", "{\"Name\": \"L\", \"LevelUnlock\": 11, \"TagIndex\": 1, \"GemReward\": 0, \"GoldReward\": 0, "
                       "\"ExpReward\": 0, \"AmountFree\": 0, \"Price\": 0, \"TypePrice\": \"Gold\"}",
       "level.json: LevelUnlock is 11, but the level table stops at level 10; left out"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path vox = Buildings() / (std::string(c.stem) + ".vox");
    // The text "copy" is a marker and not file content; any other text is written out as the
    // model's bytes.
    if (c.vox && std::string(c.vox) == "copy") std::filesystem::copy_file(Buildings() / "made-1.vox", vox);
    else if (c.vox) Write(vox, c.vox);
    if (!c.json.empty()) Write(Buildings() / (std::string(c.stem) + ".json"), c.json);
  }
  LogCapture log;
  // One join handles all the bad files together. None of them leaves a "-" slot, unlike a building
  // that had joined before and then lost its file.
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "Good"}));
  for (const auto& c : cases) {
    bool found = false;
    // Each message begins with a file name, so joining it to the folder path gives the start of
    // the whole line. Cases that give only a beginning, such as "cut.vox: ", leave the reader's
    // own wording open, and the ending is checked separately.
    for (const LogLine& line : log.Lines())
      found = found || (line.Level == LogLevel::Warning && line.Text.starts_with((Buildings() / c.message).string()) &&
                        line.Text.ends_with("; left out"));
    EXPECT_TRUE(found) << c.stem;
  }
}

// A newer game may ship more buildings than the registry knew of: an id they now take is no
// longer the player-made one's.
TEST_F(PlayerBuildingFolderTest, ARegisteredIdTheShippedCatalogHasGrownOverIsLeftOut) {
  Save("A");
  Save("B");
  // Written by hand after the saves to set up the clash: made-1 claims id 1, which "Shipped 1"
  // occupies, while made-2 claims 2, the first id past the shipped ones. Only A is dropped and B
  // keeps its id.
  Write(folder.Path() / BuildingIdRegistry::FileName, "{\"Ids\": {\"made-1\": 1, \"made-2\": 2}}");
  LogCapture log;
  EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1", "B"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, (Buildings() / "made-1.vox").string() + ": its id 1 in " +
                                                  (folder.Path() / BuildingIdRegistry::FileName).string() +
                                                  " now belongs to a shipped building; left out"));
}

TEST_F(PlayerBuildingFolderTest, AModelThatCannotBeBuiltIsNotSaved) {
  ModelTemplate empty = Model();
  empty.Cells.clear();
  ModelTemplate real = Model();
  // Only the type number changes to the solid block. The cell's text still says "Stone Trans", and
  // that is the name the expected message quotes.
  real.Cells[0].Type = types.Find("Stone");
  ModelTemplate large = Model();
  // One side over the limit of 256 is enough; the other two stay at 2 and 1, as the message shows.
  large.sizeX = 300;
  const struct {
    const char* name;
    ModelTemplate model;
    std::string error;
  } cases[] = {{"no cells", empty, "the captured model has no cells"},
               {"a real block", real, "the captured model uses the block \"Stone Trans\", which has no ghost type to lay out first"},
               {"too large", large, "a model of 300 x 2 x 1 cells does not fit a .vox file (1 to 256 a side)"}};
  for (const auto& c : cases) {
    std::filesystem::path saved;
    std::string error;
    EXPECT_FALSE(PlayerBuildingFolder::Save(folder.Path(), "made", c.model, Entry("X"), types, saved, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  // A refused save must leave no sidecar behind, or a later join would come across a .json without
  // its model.
  EXPECT_FALSE(std::filesystem::exists(Buildings() / "made-1.json"));
}

// Without the registry, ids given again could point placed buildings at other models.
TEST_F(PlayerBuildingFolderTest, ADamagedRegistryLeavesThePlayerBuildingsOutAndIsKept) {
  Save("A");
  const std::filesystem::path registry = folder.Path() / BuildingIdRegistry::FileName;
  // The three kinds of damage are text that stops midway, a negative id, and one id given to two
  // stems. The first has an empty problem text, so only the registry's path is required at the
  // start of its line.
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {{"{\"Ids\": {\"made-1\": ", ""},
               {"{\"Ids\": {\"made-1\": -1}}", ": Ids.made-1: must not be negative"},
               {"{\"Ids\": {\"made-1\": 2, \"made-2\": 2}}", ": Ids.made-2: repeats the id 2"}};
  for (const auto& c : cases) {
    Write(registry, c.text);
    LogCapture log;
    // Not even a "-" appears for A: the catalog holds just the shipped buildings.
    EXPECT_EQ(Names(Join()), (std::vector<std::string>{"Shipped 0", "Shipped 1"})) << c.text;
    bool found = false;
    for (const LogLine& line : log.Lines())
      found = found || (line.Level == LogLevel::Error && line.Text.starts_with(registry.string() + c.problem) &&
                        line.Text.ends_with("are left out until it is mended"));
    EXPECT_TRUE(found) << c.text;
    std::string kept, error;
    // Reading the file back after the join shows that it was not replaced by a new registry, so
    // the ids in it can still be recovered by hand.
    ASSERT_TRUE(AtomicFile::Read(registry, kept, error));
    EXPECT_EQ(kept, c.text);
  }
}

}  // namespace
}  // namespace Stonemere
