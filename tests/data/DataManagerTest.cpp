/*
 * Runs the data manager in a small scene and checks how it loads, repairs, changes and saves the
 * player's record and asks the world to save. A test usually writes a record first, then creates
 * the manager, whose start-up reads that record and brings it in line with the catalogs; the test
 * then compares the live record, the HUD labels and the record read back from disk. Events the
 * manager raises are collected in the fixture's lists. The save path and key are global to
 * SaveSystem, so they are set before a manager exists. The last group puts saving on a worker and
 * uses a store that can hold a save, which makes the order of frames, edits and commits
 * predictable.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <thread>

#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/voxel/ChunkCodec.h"
#include "platform/voxel/MemoryWorldStore.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/voxel/WorldStore.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"
#include "world/EarthTerrain.h"
#include "world/Loader.h"
#include "world/WorldContentLoader.h"

using namespace Stonemere;

namespace {

// The box has a size but no cells, which is enough here because the position and overlap checks
// work with the extent of a building.
std::shared_ptr<ModelTemplate> Box(int x, int y, int z) {
  auto model = std::make_shared<ModelTemplate>();
  model->sizeX = x;
  model->sizeY = y;
  model->sizeZ = z;
  return model;
}

// Three block items, three buildings (10 x 4 x 6, 3 x 3 x 3, 5 x 5 x 5) and four levels whose
// spans are 100, 200, 300 and 400.
struct SmallCatalogs {
  SmallCatalogs() {
    for (int i = 0; i < 3; ++i) {
      Item item;
      item.TypeItem = TypeItem::Block;
      item.ID = i;
      item.Name = item.voxelDefinition = std::vector<std::string>{"Stone", "Glass", "Red Wool"}[std::size_t(i)];
      Items.ItemDatas.push_back(item);
    }
    // The free counts differ per building, so a fresh ownership record shows which catalog entry
    // it came from.
    const int free[] = {2, 0, 1};
    const std::shared_ptr<ModelTemplate> models[] = {Box(10, 4, 6), Box(3, 3, 3), Box(5, 5, 5)};
    for (int i = 0; i < 3; ++i) {
      BuildingData building;
      building.Id = i;
      building.Name = "Building " + std::to_string(i);
      building.AmountFree = free[i];
      building.ModelDefinition = models[i];
      Buildings.BuildingDatas.push_back(building);
    }
    // The thresholds are running totals and a level's span is the difference to the one before:
    // 100, 300 - 100 = 200, 600 - 300 = 300 and 1000 - 600 = 400.
    for (int need : {100, 300, 600, 1000}) Levels.LevelDatas.push_back({0, need, 1, 10});
  }
  ItemFactory Items;
  BuildingFactory Buildings;
  LevelData Levels;
};

// Adds nothing to the base class; the tests merely ask the UI manager which screen is on top.
class TestScreen : public UIStack {};

// Counts the world's saves; stores nothing.
class CountingStore : public WorldStore {
 public:
  // The count lives in the fixture, because the store itself is handed over to the world and the
  // test keeps no pointer to it.
  explicit CountingStore(int& saves) : _saves(saves) {}
  bool BeginSave(std::string&) override { return true; }
  bool SaveChunk(Vector3Int, int, std::span<const std::uint8_t>, std::string&) override { return true; }
  bool EndSave(std::string&) override {
    // Counting at the end of a save means that one save adds 1 however many chunks it wrote, and
    // that an aborted save adds nothing.
    ++_saves;
    return true;
  }
  void AbortSave() override {}
  bool LoadChunk(Vector3Int, int&, std::vector<std::uint8_t>&, std::string&) override { return false; }
  bool DeleteChunk(Vector3Int, std::string&) override { return true; }
  std::vector<Vector3Int> ListChunks(std::string&) override { return {}; }

 private:
  int& _saves;
};

// A real world save whose writes can be made to fail the way a full disk or a read-only folder
// makes SQLite's fail.
class FaultyWrites : public WorldStore {
 public:
  // The real store is borrowed, so it has to outlive this wrapper.
  explicit FaultyWrites(SqliteWorldStore& real) : _real(real) {}
  WriteFailure Fault = WriteFailure::None;
  bool BeginSave(std::string& error) override { return _real.BeginSave(error); }
  bool SaveChunk(Vector3Int c, int version, std::span<const std::uint8_t> blob, std::string& error) override {
    // The fault strikes at the chunk write while BeginSave still reaches the database. The failure
    // therefore comes in the middle of an open save, which the caller then has to abandon.
    if (Fault == WriteFailure::None) return _real.SaveChunk(c, version, blob, error);
    error = Fault == WriteFailure::DiskFull ? "database or disk is full" : "attempt to write a readonly database";
    return false;
  }
  bool EndSave(std::string& error) override { return _real.EndSave(error); }
  void AbortSave() override { _real.AbortSave(); }
  bool LoadChunk(Vector3Int c, int& version, std::vector<std::uint8_t>& blob, std::string& error) override {
    return _real.LoadChunk(c, version, blob, error);
  }
  bool DeleteChunk(Vector3Int c, std::string& error) override { return _real.DeleteChunk(c, error); }
  std::vector<Vector3Int> ListChunks(std::string& error) override { return _real.ListChunks(error); }
  // An injected fault is reported first. Without one the real store's own reason comes through,
  // which is how a genuinely locked database is seen as busy.
  WriteFailure LastFailure() const override { return Fault != WriteFailure::None ? Fault : _real.LastFailure(); }

 private:
  SqliteWorldStore& _real;
};

class DataManagerTest : public Testing::EngineTest {
 protected:
  // The folder and key are in place before a test can save a record or create a manager. The
  // registered Loading scene does nothing but count, so a test can tell how often the game left
  // for it.
  DataManagerTest() : folder("datamanager") {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    engine.Scenes().Register("Loading", [this](Scene&) { ++loadingScenes; });
  }
  // The key is static and would otherwise stay set for whichever test runs next in this process.
  ~DataManagerTest() override { SaveSystem::ClearKey(); }

  // A failed ASSERT here leaves this helper and marks the test as failed, but the calling test
  // goes on.
  void SaveRecord(const UserData& record) { ASSERT_TRUE(SaveSystem::SaveData(record, "SaveData")); }
  std::optional<UserData> SavedRecord() { return SaveSystem::LoadData<UserData>("SaveData"); }

  // The object is switched off before the screen is added, so a screen starts hidden and comes up
  // only when the manager or the UI opens it.
  UIStack& Screen(const char* name) {
    GameObject& object = Create(name);
    object.SetActive(false);
    return object.AddComponent<TestScreen>();
  }

  // The HUD and the screens of the world scene, wired the way its builder wires them.
  DataManager& CreateManager(bool dontInit = false) {
    GameObject& ui = Create("UI");
    uiManager = &ui.AddComponent<UIManager>();
    home = &Screen("Home");
    coinShop = &Screen("CoinShop");
    popupLevel = &Screen("PopupLevel");
    runOutBlock = &Screen("RunOutBlock");
    ratingPanel = &Screen("RatingPanel");
    // The screens have to be listed before InitUI, and the links to them are taken after it.
    uiManager->_prefabUIStack = {home, coinShop, popupLevel, runOutBlock, ratingPanel};
    uiManager->InitUI();

    GameObject& object = Create("DataManager");
    // The object stays inactive while its fields are filled. The manager's start-up reads the
    // catalogs, labels and links, so it must not run before the wiring is done.
    object.SetActive(false);
    DataManager& manager = object.AddComponent<DataManager>();
    manager._itemFactory = &catalogs.Items;
    manager._buildingFactory = &catalogs.Buildings;
    manager._levelData = &catalogs.Levels;
    manager._trackingFromUIStack = [this] { return uiManager->GetTrackingFromUIStack(); };
    manager._shopCoin = uiManager->PushLink(coinShop);
    manager._popupLevel = uiManager->PushLink(popupLevel);
    manager._runOutBlock = uiManager->PushLink(runOutBlock);
    manager._ratingPanel = uiManager->PushLink(ratingPanel);
    // The tutorial is asked for through the Loader, which enters the Loading scene; that is why
    // the tests count loading scenes and not tutorial scenes.
    manager.LoadTutorialScene.Add([this] { Loader::Load(engine.Scenes(), Loader::Scene::TutorialScene); });
    manager._dontInit = dontInit;
    // The world is looked up once, here. A test that needs one has to create it before it calls
    // CreateManager.
    manager.Environment = scene().FindObjectOfType<VoxelWorld>();
    manager.GoldText = &Create("Gold").AddComponent<Label>();
    manager.GemText = &Create("Gem").AddComponent<Label>();
    manager._level = &Create("Level").AddComponent<Label>();
    manager._expText = &Create("Exp").AddComponent<Label>();
    manager._nameText = &Create("Name").AddComponent<Label>();
    manager._debugText = &Create("Debug").AddComponent<Label>();
    // The fixture keeps its own pointer to the label, and a second call points it at the new
    // manager's label.
    saveWarning = manager._saveWarning = &Create("SaveWarning").AddComponent<Label>();
    manager._expSlider = &Create("ExpBar").AddComponent<Slider>();
    manager._toggleShopCoinGold = &Create("GoldButton").AddComponent<Button>();
    manager._toggleShopCoinGem = &Create("GemButton").AddComponent<Button>();
    // These handlers append to lists owned by the fixture, which are not emptied when a manager
    // goes. A test that makes several managers has to clear them or expect the entries to add up.
    manager.PlayAudio.Add([this](int id) { sounds.push_back(id); });
    manager.RunOutBlockSetBlock.Add([this](int id) { runOutBlocks.push_back(id); });
    manager.PopupLevelInitLevel.Add([this](int level) { popupLevels.push_back(level); });
    manager.CoinShopActiveTargetTab.Add([this](int tab) { coinTabs.push_back(tab); });
    manager.ToggleShopCoinReported.Add([this](TypeCoin type, FROM) { toggles.push_back(type); });
    manager.BeginBuilding.Add([this](int index) { resumed.push_back(index); });
    manager.AdsGateChanged.Add([this](bool open) { adsGate.push_back(open); });
    // Activation starts the manager: by the time this call returns, the record is loaded and the
    // events above are already connected.
    object.SetActive(true);
    return manager;
  }

  // The one data manager goes before the next case makes another.
  void Discard(DataManager& manager) {
    // The frame after Destroy lets the engine finish the removal, so the next manager does not
    // start while the old one is still there.
    GameObject::Destroy(manager.GetGameObject());
    Step();
  }

  // The player counts as having rated the game, which keeps the rating panel from covering the
  // screens that a test looks for. Stock and buildings are left empty, so start-up fills them with
  // fresh entries.
  static UserData PlayerAt(int level, int exp) {
    UserData record;
    record.NameUser = "Ann";
    record.Level = level;
    record.Exp = exp;
    record.HasRatingGame = true;
    return record;
  }

  Testing::TempFolder folder;
  SmallCatalogs catalogs;
  UIManager* uiManager = nullptr;
  UIStack *home = nullptr, *coinShop = nullptr, *popupLevel = nullptr, *runOutBlock = nullptr,
          *ratingPanel = nullptr;
  std::vector<int> sounds, runOutBlocks, popupLevels, coinTabs, resumed;
  std::vector<TypeCoin> toggles;
  std::vector<bool> adsGate;
  int worldSaves = 0;
  int loadingScenes = 0;
  Label* saveWarning = nullptr;
};

}  // namespace

// No record is saved beforehand, and that is what makes this player new.
TEST_F(DataManagerTest, ANewPlayerGetsFreshStockAndFreeCopiesAndGoesToTheTutorial) {
  DataManager& manager = CreateManager();
  const UserData& record = manager.UserData;
  EXPECT_EQ(record.NameUser, "Name");
  EXPECT_EQ(record.Level, 1);
  EXPECT_EQ(record.Gold, 0.0f);
  EXPECT_EQ(record.Gem, 0.0f);
  EXPECT_EQ(record.ListItemDatas,
            (std::vector<UserData::ItemData>{{0, "Stone", 300}, {1, "Glass", 300}, {2, "Red Wool", 300}}));
  // The catalog's free counts 2, 0 and 1 appear as the second and third number of each record; the
  // last number starts at 0.
  EXPECT_EQ(record.ListBuildingUnlocks, (std::vector<UserData::Building>{{0, 2, 2, 0}, {1, 0, 0, 0}, {2, 1, 1, 0}}));
  EXPECT_TRUE(record.ListAutoBuildingSavings.empty());
  EXPECT_EQ(manager.LastLevel(), 1);
  EXPECT_TRUE(manager.ShowAds());

  const std::optional<UserData> saved = SavedRecord();  // written at once
  ASSERT_TRUE(saved);
  // The live record is read through its List members and the saved one through the members without
  // that prefix, so this also checks that a save copies the live lists across.
  EXPECT_EQ(saved->ItemDatas, record.ListItemDatas);
  EXPECT_EQ(saved->BuildingUnlocks, record.ListBuildingUnlocks);

  // The tutorial was requested during start-up, but the scene change takes place when a frame
  // runs.
  Step();
  EXPECT_EQ(loadingScenes, 1) << "the tutorial is reached through the loading scene";
}

TEST_F(DataManagerTest, ASavedRecordIsReconciledWithTheCatalogs) {
  UserData record = PlayerAt(2, 5);
  // Four entries cover four fates: 7 stones are kept, the two Glass entries are in conflict, Red
  // Wool is absent, and id 5 is unknown to the catalog. Glass ends at 300, not at 4, 9 or their
  // sum.
  record.ItemDatas = {{0, "Stone", 7}, {1, "Glass", 4}, {1, "Glass", 9}, {5, "Gone", 3}};
  record.BuildingUnlocks = {{1, 4, 0, 2}, {7, 1, 1, 1}, {8, 1, 1, 1}};
  UserData::AutoBuildingSaving placed;
  placed.Id = 1;
  placed.BitIndexRemaining = {1, 2};
  record.AutoBuildingSavings = {placed};
  SaveRecord(record);

  DataManager& manager = CreateManager();
  // Kept as it was; two records for one item become one fresh record; a missing item is
  // added fresh; an id beyond the catalog is dropped.
  EXPECT_EQ(manager.UserData.ListItemDatas,
            (std::vector<UserData::ItemData>{{0, "Stone", 7}, {1, "Glass", 300}, {2, "Red Wool", 300}}));
  // Missing catalog buildings are added with their free copies; records of ids the catalog
  // lacks go.
  EXPECT_EQ(manager.UserData.ListBuildingUnlocks,
            (std::vector<UserData::Building>{{0, 2, 2, 0}, {1, 4, 0, 2}, {2, 1, 1, 0}}));
  EXPECT_EQ(manager.UserData.ListAutoBuildingSavings, record.AutoBuildingSavings);
  // The last level shown starts at the saved level, so a returning player gets no popup for levels
  // reached in an earlier session.
  EXPECT_EQ(manager.LastLevel(), 2);
  EXPECT_EQ(manager.UserData.NameUser, "Ann");
  Step();
  EXPECT_EQ(loadingScenes, 0) << "a returning player stays in the world";
}

// Whatever the saved ownership list holds, the player keeps one record per catalog building
// (0, 1, 2; free copies 2, 0, 1) with its counters, in catalog order.
TEST_F(DataManagerTest, TheOwnershipListKeepsOneRecordPerCatalogBuildingWithItsCounters) {
  using Unlocks = std::vector<UserData::Building>;
  // Duplicates are treated differently from those in the item list: of {1, 2, 0, 2} and {1, 9, 9,
  // 9} the first survives with its counters, where two item entries would give way to a fresh one.
  // Building 2 is absent in that case and gets its catalog default {2, 1, 1, 0}.
  const struct {
    const char* name;
    Unlocks saved, expected;
  } cases[] = {
      {"as saved", {{0, 5, 1, 3}, {1, 2, 0, 2}, {2, 4, 1, 1}}, {{0, 5, 1, 3}, {1, 2, 0, 2}, {2, 4, 1, 1}}},
      {"empty", {}, {{0, 2, 2, 0}, {1, 0, 0, 0}, {2, 1, 1, 0}}},
      {"retired ids first", {{7, 1, 1, 1}, {9, 1, 1, 1}, {0, 5, 1, 3}, {2, 4, 1, 1}},
       {{0, 5, 1, 3}, {1, 0, 0, 0}, {2, 4, 1, 1}}},
      {"retired ids between", {{0, 5, 1, 3}, {4, 1, 1, 1}, {1, 2, 0, 2}, {-1, 1, 1, 1}, {2, 4, 1, 1}},
       {{0, 5, 1, 3}, {1, 2, 0, 2}, {2, 4, 1, 1}}},
      {"a gap", {{0, 5, 1, 3}, {2, 4, 1, 1}}, {{0, 5, 1, 3}, {1, 0, 0, 0}, {2, 4, 1, 1}}},
      {"only the last", {{2, 5, 0, 1}}, {{0, 2, 2, 0}, {1, 0, 0, 0}, {2, 5, 0, 1}}},
      {"duplicates: the first counts", {{1, 2, 0, 2}, {1, 9, 9, 9}, {0, 5, 1, 3}, {0, 8, 8, 8}},
       {{0, 5, 1, 3}, {1, 2, 0, 2}, {2, 1, 1, 0}}},
      {"wrong order", {{2, 4, 1, 1}, {0, 5, 1, 3}, {1, 2, 0, 2}}, {{0, 5, 1, 3}, {1, 2, 0, 2}, {2, 4, 1, 1}}},
  };
  for (const auto& c : cases) {
    UserData record = PlayerAt(2, 5);
    record.BuildingUnlocks = c.saved;
    SaveRecord(record);
    // The list is reconciled at start-up, so each case needs its own manager.
    DataManager& manager = CreateManager();
    EXPECT_EQ(manager.UserData.ListBuildingUnlocks, c.expected) << c.name;
    Discard(manager);
  }
}

TEST_F(DataManagerTest, ValuesPlayCannotMakeAreRepairedOnLoadNamedAndTheOriginalKept) {
  UserData record = PlayerAt(0, -3);
  record.Gold = -5.0f;
  record.Gem = -0.5f;
  // Zero is a stock that play can reach. Red Wool therefore stays at 0 and no warning is expected
  // for it, while -12 is raised to 0.
  record.ItemDatas = {{0, "Stone", 7}, {1, "Glass", -12}, {2, "Red Wool", 0}};
  SaveRecord(record);
  const std::filesystem::path file = SaveSystem::FilePath("SaveData");
  // Capturing begins before the manager exists, because the repairs and their warnings happen
  // during start-up.
  LogCapture log;

  DataManager& manager = CreateManager();
  EXPECT_EQ(manager.UserData.Gold, 0.0f);
  EXPECT_EQ(manager.UserData.Gem, 0.0f);
  EXPECT_EQ(manager.UserData.Level, 1);
  EXPECT_EQ(manager.UserData.Exp, 0);
  EXPECT_EQ(manager.UserData.ListItemDatas,
            (std::vector<UserData::ItemData>{{0, "Stone", 7}, {1, "Glass", 0}, {2, "Red Wool", 0}}));
  EXPECT_EQ(manager.LastLevel(), 1);
  for (const char* change : {"Gold was -5, set to 0", "Gem was -0.5, set to 0", "Level was 0, set to 1",
                             "Exp was -3, set to 0", "ItemDatas[1] (\"Glass\") Amount was -12, set to 0"})
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The save " + file.string() + ": " + change)) << change;

  // The file as it was sits beside the save, which stays in place until the next save.
  std::vector<std::filesystem::path> kept;
  // The kept copy has a suffix after "corrupt-" that the test does not know, so the folder is
  // searched by the start of the name.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().starts_with("SaveData.dat.corrupt-")) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The save " + file.string() + " was repaired; the original is kept as " +
                                                  kept[0].filename().string()));
  std::string bytes, error;
  ASSERT_TRUE(AtomicFile::Read(kept[0], bytes, error)) << error;
  UserData original;
  // Decoding the copy with the same key has to give the negative values back, which shows that it
  // was taken before the repair.
  ASSERT_TRUE(SaveSystem::Decode(bytes, *SaveKey::FromHex("00112233445566778899aabbccddeeff"), original, error)) << error;
  EXPECT_EQ(original, record);
  EXPECT_EQ(SavedRecord(), record) << "nothing is written until the game saves";

  // A sound record loads without a warning or a copy.
  Discard(manager);
  // This replaces the damaged record. The copy from the first half of the test stays in the
  // folder, so the count at the end is 1 and not 0.
  SaveRecord(PlayerAt(2, 5));
  log.Clear();
  CreateManager();
  for (const LogLine& line : log.Lines()) EXPECT_FALSE(line.Text.starts_with("The save")) << line.Text;
  std::size_t copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    copies += entry.path().filename().string().starts_with("SaveData.dat.corrupt-");
  EXPECT_EQ(copies, 1u);
}

TEST_F(DataManagerTest, CoinsAreTakenOnlyWhenTheBalanceCoversThem) {
  // The balance may be used up exactly: 10 - 10 leaves 0 and counts as taken, while 9 is refused
  // for a price of 10 and stays 9. A price of 0 is met even by an empty purse.
  const struct {
    float Balance;
    int Amount;
    bool Taken;
    float Left;
  } cases[] = {{9.0f, 10, false, 9.0f}, {10.0f, 10, true, 0.0f}, {10.5f, 3, true, 7.5f}, {0.0f, 0, true, 0.0f}};
  for (const auto& c : cases) {
    for (const TypeCoin type : {TypeCoin::Gold, TypeCoin::Gem}) {
      UserData record = PlayerAt(1, 0);
      (type == TypeCoin::Gold ? record.Gold : record.Gem) = c.Balance;
      SaveRecord(record);
      DataManager& manager = CreateManager();
      EXPECT_EQ(manager.TakeCoin(c.Amount, type), c.Taken) << c.Balance << " - " << c.Amount;
      EXPECT_EQ(manager.GetCoin(type), c.Left);
      // The other coin is 0 in these records, so the sum is the balance under test whichever coin
      // that is.
      EXPECT_EQ(SavedRecord()->Gold + SavedRecord()->Gem, c.Left) << "saved only when taken";
      EXPECT_EQ((type == TypeCoin::Gold ? manager.GoldText : manager.GemText)->Text,
                c.Taken ? DataManager::BalanceText(c.Left) : DataManager::BalanceText(c.Balance));
      Discard(manager);
    }
  }
}

TEST_F(DataManagerTest, AddedCoinsRingAndAreSaved) {
  SaveRecord(PlayerAt(1, 0));
  DataManager& manager = CreateManager();
  manager.AddCoin(300, TypeCoin::Gold);
  manager.AddCoin(5, TypeCoin::Gem);
  EXPECT_EQ(manager.GoldText->Text, "300");
  EXPECT_EQ(manager.GemText->Text, "5");
  // Sound 4 plays once per call, whatever the amount or the coin.
  EXPECT_EQ(sounds, (std::vector<int>{4, 4}));
  EXPECT_EQ(SavedRecord()->Gold, 300.0f);
  EXPECT_EQ(SavedRecord()->Gem, 5.0f);
  EXPECT_EQ(DataManager::BalanceText(12.5f), "12.5");
  EXPECT_EQ(DataManager::BalanceText(0.1f), "0.1");
}

TEST_F(DataManagerTest, ExperienceRaisesLevelsAndTheHudFollows) {
  // Exp is counted within the current level, so reaching the span exactly moves the player up with
  // 0 left: 90 + 10 = 100 gives level 2. At level 4 there is no next level, and the number simply
  // grows past its span of 400.
  const struct {
    int Level, Exp, Add;
    int NewLevel, NewExp;
    const char* Text;
  } cases[] = {
      {1, 0, 50, 1, 50, "50/100"},
      {1, 90, 10, 2, 0, "0/200"},
      {1, 50, 400, 3, 150, "150/300"},  // two levels at once: 50 + 400 - 100 - 200
      {3, 0, 299, 3, 299, "299/300"},
      // The table's last level is reached but never left.
      {4, 0, 5000, 4, 5000, "5000/400"},
  };
  for (const auto& c : cases) {
    SaveRecord(PlayerAt(c.Level, c.Exp));
    DataManager& manager = CreateManager();
    manager.AddExp(c.Add);
    EXPECT_EQ(manager.UserData.Level, c.NewLevel) << c.Level << "+" << c.Add;
    EXPECT_EQ(manager.UserData.Exp, c.NewExp);
    EXPECT_EQ(manager._expText->Text, c.Text);
    EXPECT_EQ(manager._level->Text, "Lv " + std::to_string(c.NewLevel));
    // AddExp changes the level and the HUD but opens nothing; the caller decides when the popup
    // may appear.
    EXPECT_EQ(popupLevels.size(), 0u) << "the popup waits for CheckLevel";
    Discard(manager);
  }
}

TEST_F(DataManagerTest, CheckLevelShowsThePopupOncePerRise) {
  SaveRecord(PlayerAt(1, 0));
  DataManager& manager = CreateManager();
  EXPECT_FLOAT_EQ(manager._expSlider->Value(), 0.0f);
  manager.CheckLevel();
  EXPECT_TRUE(popupLevels.empty());
  // From level 1, 350 pays 100 and 200 for two levels and leaves 50 of the 300 that level 3 needs.
  manager.AddExp(350);
  EXPECT_FLOAT_EQ(manager._expSlider->Value(), 50.0f / 300.0f);
  manager.CheckLevel();
  // The popup receives the level before the rise, 1, and not the new level 3. Two levels gained
  // together make a single popup.
  EXPECT_EQ(popupLevels, std::vector<int>{1});
  EXPECT_EQ(uiManager->Top(), popupLevel);
  EXPECT_EQ(sounds, std::vector<int>{3});
  // CheckLevel moves the last level up to the current one, and that is why the next call finds
  // nothing to show.
  EXPECT_EQ(manager.LastLevel(), 3);
  manager.CheckLevel();
  EXPECT_EQ(popupLevels.size(), 1u);
}

TEST_F(DataManagerTest, BlocksAreTakenByIdOrNameUntilTheyRunOut) {
  UserData record = PlayerAt(1, 0);
  record.ItemDatas = {{0, "Stone", 1}, {1, "Glass", 0}, {2, "Red Wool", 2}};
  SaveRecord(record);
  DataManager& manager = CreateManager();

  // Taking the last block succeeds without a dialog. CheckBlock, called after it, sees the stock
  // at 0 and opens one.
  EXPECT_TRUE(manager.TakeBlock(0));
  manager.CheckBlock(0);  // the last one was used
  EXPECT_EQ(runOutBlocks, std::vector<int>{0});
  EXPECT_EQ(uiManager->Top(), runOutBlock);
  // A refused take opens the dialog by itself. With the earlier check this gives the ids 0, 0 and
  // 1, and the take by name reports the id of Glass.
  EXPECT_FALSE(manager.TakeBlock(0));
  EXPECT_FALSE(manager.TakeBlock("Glass"));
  EXPECT_EQ(runOutBlocks, (std::vector<int>{0, 0, 1}));

  EXPECT_TRUE(manager.TakeBlock("Red Wool"));
  manager.CheckBlock("Red Wool");
  EXPECT_EQ(runOutBlocks.size(), 3u) << "one left: no dialog";
  EXPECT_FALSE(manager.TakeBlock("red wool")) << "names match exactly";
  EXPECT_FALSE(manager.TakeBlock("Nothing"));
  EXPECT_EQ(runOutBlocks.size(), 3u) << "an unknown name opens nothing";

  manager.AddBlock(1, 5);
  manager.AddBlock("Stone", 2);
  // An unknown name and an id past the catalog are ignored: nothing is added and no record is
  // created. The valid calls raise Glass from 0 to 5 and Stone from 0 to 2.
  manager.AddBlock("Nothing", 2);
  manager.AddBlock(9, 2);
  EXPECT_EQ(manager.UserData.ListItemDatas,
            (std::vector<UserData::ItemData>{{0, "Stone", 2}, {1, "Glass", 5}, {2, "Red Wool", 1}}));
  EXPECT_EQ(SavedRecord()->ItemDatas, record.ItemDatas) << "stock changes wait for the next save";
}

TEST_F(DataManagerTest, PlacedBuildingsAreFoundByClosedBoxes) {
  SaveRecord(PlayerAt(1, 0));
  VoxelWorld& world = Create("VoxelWorld").AddComponent<VoxelWorld>();
  // The world takes ownership of this store. No save worker is set here, so a save is finished,
  // and counted, by the time the call that asked for it returns.
  world.SetStore(std::make_unique<CountingStore>(worldSaves));
  DataManager& manager = CreateManager();
  // Building 0 of the catalog is 10 x 4 x 6.
  manager.AddAutoBuilding({0.0f, 10.0f, 0.0f}, 0, 0, {3, 4}, {1, 2});
  manager.AddAutoBuilding({11.0f, 10.0f, 0.0f}, 0, 0, {}, {});
  manager.AddAutoBuilding({100.0f, 10.0f, 100.0f}, 90, 0, {}, {});
  // Each placed building saves the world as well as the record.
  EXPECT_EQ(worldSaves, 3);
  EXPECT_EQ(SavedRecord()->AutoBuildingSavings.size(), 3u);
  EXPECT_EQ(manager.GetRemainIndexBit(0), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(manager.GetModelPosition(1), (Vector3{11.0f, 10.0f, 0.0f}));
  EXPECT_EQ(manager.GetModelDefinition(0), catalogs.Buildings.BuildingDatas[0].ModelDefinition.get());
  // Three buildings have the indices 0 to 2; the index after them gives null.
  EXPECT_EQ(manager.GetModelDefinition(3), nullptr);

  // The results match points rounded down to whole cells and compared with both ends included.
  // Along x the first box runs from 0 to 10: 10.9 becomes 10 and is inside, 11.0 belongs to the
  // next box. Rounding down matters below zero too, since -0.1 becomes -1 and falls outside where
  // cutting off the decimals would give 0.
  const struct {
    Vector3 Position;
    int Building;
  } cases[] = {
      {{0.0f, 10.0f, 0.0f}, 0},     {{5.7f, 12.2f, 3.1f}, 0},   {{10.0f, 10.0f, 6.0f}, 0},  // far face
      {{10.9f, 14.9f, 6.9f}, 0},    {{11.0f, 10.0f, 0.0f}, 1},  {{21.5f, 10.0f, 0.0f}, 1},
      {{22.0f, 10.0f, 0.0f}, -1},   {{5.0f, 9.9f, 3.0f}, -1},   {{5.0f, 15.0f, 3.0f}, -1},
      {{-0.1f, 10.0f, 3.0f}, -1},   {{5.0f, 10.0f, 7.0f}, -1},
      // Turned 90 degrees, (10, 6) becomes (6, -10): the box runs towards negative z.
      {{106.0f, 10.0f, 90.0f}, 2},  {{103.0f, 12.0f, 95.0f}, 2}, {{103.0f, 12.0f, 101.0f}, -1},
      {{107.0f, 12.0f, 95.0f}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager.GetBuilding(c.Position), c.Building)
        << c.Position.x << ", " << c.Position.y << ", " << c.Position.z;
}

TEST_F(DataManagerTest, NewBuildingsThatTouchOrCrossPlacedOnesOverlap) {
  SaveRecord(PlayerAt(1, 0));
  DataManager& manager = CreateManager();
  manager.AddAutoBuilding({0.0f, 0.0f, 0.0f}, 0, 0, {}, {});  // 10 x 4 x 6
  // Faces that share a coordinate count as overlapping: a new box over x [10, 13] meets the placed
  // one at 10. The turn is given here as a number of quarter turns, unlike the degrees passed to
  // AddAutoBuilding. For example, size 3 at (10, 8) with one turn covers x [10, 13] and z [5, 8],
  // and so touches the placed box at x = 10.
  const struct {
    Vector3 Position;
    int X, Y, Z, Rotation;
    bool Overlaps;
  } cases[] = {
      {{10.0f, 0.0f, 0.0f}, 3, 3, 3, 0, true},    // starts exactly at the far face
      {{11.0f, 0.0f, 0.0f}, 3, 3, 3, 0, false},
      {{-3.0f, 0.0f, 0.0f}, 3, 3, 3, 0, true},    // ends exactly at the near face
      {{-4.0f, 0.0f, 0.0f}, 3, 3, 3, 0, false},
      {{2.0f, 4.0f, 2.0f}, 3, 3, 3, 0, true},     // resting on its top
      {{2.0f, 5.0f, 2.0f}, 3, 3, 3, 0, false},
      {{2.0f, -3.0f, 2.0f}, 3, 3, 3, 0, true},
      {{2.0f, -4.0f, 2.0f}, 3, 3, 3, 0, false},
      // Turned by quarter turns (in floats, so faces that touch after a turn are off by about
      // 1e-7 and are not tested): (3, 3) at 90 degrees is (3, -3).
      {{13.0f, 0.0f, 10.0f}, 3, 3, 3, 1, false},
      {{10.0f, 0.0f, 8.0f}, 3, 3, 3, 1, true},
      {{8.0f, 0.0f, 10.0f}, 3, 3, 3, 1, false},
      {{14.0f, 0.0f, 2.0f}, 4, 3, 2, 2, true},    // 180: x [10, 14]
      {{15.0f, 0.0f, 2.0f}, 4, 3, 2, 2, false},
      {{1.0f, 0.0f, 3.0f}, 4, 3, 2, 3, true},     // 270: (4, 2) is (-2, 4)
      {{-1.0f, 0.0f, 3.0f}, 4, 3, 2, 3, false},
      {{-1.0f, 0.0f, 11.0f}, 4, 3, 2, 3, false},
      {{15.0f, 0.0f, 2.0f}, 4, 3, 2, 7, false},   // any other value is no turn
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager.IsOverlapWithOtherBuilding(c.Position, c.X, c.Y, c.Z, c.Rotation), c.Overlaps)
        << c.Position.x << ", " << c.Position.y << ", " << c.Position.z << " turn " << c.Rotation;
}

TEST_F(DataManagerTest, StartUpShowsTheHudAndSchedulesRatingResumptionsAndTheAdsGate) {
  UserData record = PlayerAt(2, 50);
  record.HasRatingGame = false;
  record.Gold = 12.5f;
  record.Gem = 3.0f;
  UserData::AutoBuildingSaving active, complete, idle;
  active.HasActiveAutoBuilding = true;
  complete.HasActiveAutoBuilding = complete.HasCompleteAutoBuilding = true;
  // Only the buildings at 1 and 3 are active and not complete. The one at 2 carries both flags,
  // which checks that completion wins over activity.
  record.AutoBuildingSavings = {idle, active, complete, active};
  SaveRecord(record);

  DataManager& manager = CreateManager();
  EXPECT_EQ(manager.GoldText->Text, "12.5");
  EXPECT_EQ(manager.GemText->Text, "3");
  EXPECT_EQ(manager._level->Text, "Lv 2");
  EXPECT_EQ(manager._expText->Text, "50/200");
  // 50 of the 200 that level 2 needs is a quarter of the bar.
  EXPECT_FLOAT_EQ(manager._expSlider->Value(), 0.25f);
  EXPECT_EQ(manager._nameText->Text, "Ann");

  // Running 1.9 s and then 0.2 s puts the two checks on either side of the 2 s mark without
  // relying on the exact frame in which the timer fires.
  RunFor(1.9);
  EXPECT_TRUE(resumed.empty());
  RunFor(0.2);
  EXPECT_EQ(resumed, (std::vector<int>{1, 3}));
  EXPECT_NE(uiManager->Top(), ratingPanel);
  // The clock now stands at about 5.1 s. The rating panel was still absent at 2.1 s, so it comes
  // later than the resumed buildings.
  RunFor(3.0);
  EXPECT_EQ(uiManager->Top(), ratingPanel);

  // The tutorial closes the gate; the next enable opens it again 2 s later.
  manager.SetShowAds(false);
  // Setting the gate to false does not start a timer. The reopening is scheduled by the enable, so
  // the component is turned off and on.
  manager.SetEnabled(false);
  manager.SetEnabled(true);
  RunFor(1.9);
  EXPECT_FALSE(manager.ShowAds());
  RunFor(0.2);
  EXPECT_TRUE(manager.ShowAds());
  EXPECT_TRUE(adsGate.back());
}

TEST_F(DataManagerTest, NoRatingForARatedOrFirstLevelPlayerAndNothingWhenNotInitialised) {
  // The first two cases rule out the rating for one reason each: a first-level player, and one who
  // has already rated. The third would qualify for it, but start-up is told not to initialise.
  for (const auto& [level, rated, dontInit] : {std::tuple{1, false, false}, {3, true, false}, {3, false, true}}) {
    UserData record = PlayerAt(level, 0);
    record.HasRatingGame = rated;
    UserData::AutoBuildingSaving active;
    active.HasActiveAutoBuilding = true;
    record.AutoBuildingSavings = {active};
    SaveRecord(record);
    DataManager& manager = CreateManager(dontInit);
    // Six seconds is longer than the rating panel took in the test above, so its absence is no
    // matter of timing.
    RunFor(6.0);
    EXPECT_NE(uiManager->Top(), ratingPanel) << level << rated << dontInit;
    EXPECT_EQ(resumed.size(), dontInit ? 0u : 1u);
    // Without initialising, the label keeps its empty text, and no building is resumed either.
    EXPECT_EQ(manager._level->Text, dontInit ? "" : "Lv " + std::to_string(level));
    EXPECT_TRUE(manager.ShowAds());
    // The list outlives the manager, and the next case compares its size from zero.
    resumed.clear();
    Discard(manager);
  }
}

TEST_F(DataManagerTest, TheHudCoinButtonsOpenTheCoinShopOnTheirTab) {
  SaveRecord(PlayerAt(1, 0));
  DataManager& manager = CreateManager();
  manager._toggleShopCoinGold->Press();
  EXPECT_EQ(toggles, std::vector<TypeCoin>{TypeCoin::Gold});
  EXPECT_EQ(sounds, std::vector<int>{0});
  EXPECT_EQ(uiManager->Top(), coinShop);
  EXPECT_EQ(coinTabs, std::vector<int>{1});
  EXPECT_EQ(manager._debugText->Text, "gold");
  // Opening the shop switches both coin buttons off, not just the one that was pressed.
  EXPECT_FALSE(manager._toggleShopCoinGold->Interactable());
  EXPECT_FALSE(manager._toggleShopCoinGem->Interactable());

  // The gold press left this button off, so it is turned on by hand before its own press is tried.
  manager._toggleShopCoinGem->SetInteractable(true);
  manager._toggleShopCoinGem->Press();
  EXPECT_EQ(toggles.back(), TypeCoin::Gem);
  EXPECT_EQ(coinTabs.back(), 2);
  EXPECT_EQ(manager._debugText->Text, "gem");
}

TEST_F(DataManagerTest, WithoutACoinShopTheHudCoinButtonsStayUsable) {
  SaveRecord(PlayerAt(1, 0));
  DataManager& manager = CreateManager();
  // The link is removed after start-up, so the buttons are already connected and their handler has
  // to cope with the missing shop.
  manager._shopCoin = nullptr;
  // Gold is pressed first and last: the second gold press shows that neither earlier press left
  // the button dead.
  for (Button* button : {manager._toggleShopCoinGold, manager._toggleShopCoinGem, manager._toggleShopCoinGold}) {
    button->Press();
    EXPECT_TRUE(manager._toggleShopCoinGold->Interactable());
    EXPECT_TRUE(manager._toggleShopCoinGem->Interactable());
  }
  EXPECT_EQ(toggles, (std::vector<TypeCoin>{TypeCoin::Gold, TypeCoin::Gem, TypeCoin::Gold})) << "every press still reports";
  EXPECT_EQ(sounds, (std::vector<int>{0, 0, 0}));
}

TEST_F(DataManagerTest, TheNameIsChangedWithoutASave) {
  SaveRecord(PlayerAt(1, 0));
  DataManager& manager = CreateManager();
  manager.UpdateNameUser("Bob");
  EXPECT_EQ(manager.UserData.NameUser, "Bob");
  // The disk still has the old name because UpdateNameUser changes just the record in memory.
  EXPECT_EQ(SavedRecord()->NameUser, "Ann");
  manager.SavePlayerData();
  EXPECT_EQ(SavedRecord()->NameUser, "Bob");
}

TEST_F(DataManagerTest, ANewPlayerWhoseRecordCannotBeSavedReachesTheTutorialOnceAndIsToldSo) {
  // A file where the save folder would go: nothing can be written there, whoever runs the test.
  std::ofstream(folder.Path() / "SavesData") << "in the way";
  CreateManager();
  // The first save happens during start-up, so its failure is on the screen before a frame has
  // run.
  EXPECT_TRUE(saveWarning->GetGameObject().ActiveSelf());
  EXPECT_EQ(saveWarning->Text, "Saving failed. Your game keeps running and retries.");
  Step();
  ASSERT_EQ(loadingScenes, 1);

  // The tutorial scene's own data manager plays on with the record kept in memory.
  DataManager& tutorial = CreateManager();
  // Several frames leave room for a second scene change to show up. The record was never written,
  // so a manager that looked at the disk alone would take the player for new again.
  Step(5);
  EXPECT_EQ(loadingScenes, 1) << "the new player is sent to the tutorial again";
  EXPECT_EQ(tutorial.UserData.NameUser, "Name");
  EXPECT_EQ(tutorial.UserData.ListItemDatas.size(), 3u);
  EXPECT_TRUE(saveWarning->GetGameObject().ActiveSelf());

  // Once the folder can be written, the next save keeps the record and the message goes.
  std::filesystem::remove(folder.Path() / "SavesData");
  // The added blocks show that the save writes the current record, 300 + 5 = 305, and not the one
  // from the first failed attempt.
  tutorial.AddBlock(0, 5);
  EXPECT_TRUE(tutorial.SavePlayerData());
  EXPECT_FALSE(saveWarning->GetGameObject().ActiveSelf());
  ASSERT_TRUE(SavedRecord());
  EXPECT_EQ(SavedRecord()->ItemDatas[0].Amount, 305);
}

TEST_F(DataManagerTest, QuittingAndPausingSaveTheRecordAndTheWorld) {
  // Both ways of leaving the game run through the same checks. Quitting comes first, and the
  // manager still has to react to the pause after it.
  const std::vector<std::function<void(Engine&)>> hooks = {
      [](Engine& e) { e.NotifyApplicationQuit(); },
      [](Engine& e) { e.SetApplicationPaused(true); },
  };
  SaveRecord(PlayerAt(1, 0));
  VoxelWorld& world = Create("VoxelWorld").AddComponent<VoxelWorld>();
  world.SetStore(std::make_unique<CountingStore>(worldSaves));
  DataManager& manager = CreateManager();
  for (std::size_t i = 0; i < hooks.size(); ++i) {
    // The stock changes before each hook, so the saved amount shows which hook wrote it: 310 after
    // the first and 320 after the second.
    manager.AddBlock(1, 10);  // saved only by the next save
    hooks[i](engine);
    EXPECT_EQ(SavedRecord()->ItemDatas[1].Amount, 300 + 10 * int(i + 1)) << "hook " << i;
    EXPECT_EQ(worldSaves, int(i + 1)) << "hook " << i;
  }
  // Only the change to paused saves; the world count stays at 2 when the pause ends.
  engine.SetApplicationPaused(false);  // coming back saves nothing
  EXPECT_EQ(worldSaves, 2);
}

// Saves that fail for the disk's sake keep the world save as it was, byte for byte, and tell
// the player why; the next save after the fault goes writes everything.
TEST_F(DataManagerTest, AWorldSaveThatCannotBeWrittenIsKeptAndThePlayerIsTold) {
  struct Case {
    WriteFailure Fault;
    const char* Message;
  };
  const Case cases[] = {
      {WriteFailure::DiskFull, "Saving failed: the disk is full. Your game keeps running and retries."},
      {WriteFailure::ReadOnly, "Saving failed: the data folder is read-only. Your game keeps running and retries."},
      {WriteFailure::Busy, "Saving failed: the world save is busy. Your game keeps running and retries."},
  };
  SaveRecord(PlayerAt(1, 0));
  EarthTerrain terrain;
  VoxelWorld& world = Create("VoxelWorld").AddComponent<VoxelWorld>();
  std::string error;
  // The shipped content is loaded because placing a block needs its type index, and "Bricks" has
  // to be in the list before it is looked up.
  ASSERT_TRUE(WorldContentLoader::Load(world, terrain, ContentFolder::Path(), error)) << error;
  const int bricks = world.BlockTypes().Find("Bricks");
  DataManager& manager = CreateManager();
  const std::filesystem::path file = folder.Path() / "world.db";
  SqliteWorldStore real;
  ASSERT_TRUE(real.Open(file, error)) << error;
  FaultyWrites store(real);
  // The world gets a plain pointer here and does not own the store, which lives on this test's
  // stack.
  world.SetStore(&store);
  // In SQLite's write-ahead mode a commit goes to the "-wal" file before it reaches the main one.
  // Both are read, since the main file alone could look unchanged after a write.
  const auto bytes = [&] {
    std::string db, wal;
    AtomicFile::Read(file, db, error);
    AtomicFile::Read(file.string() + "-wal", wal, error);
    return db + wal;
  };
  double x = 0.5;
  for (const Case& c : cases) {
    // The first block and its save give a known good state for the comparison. The second block,
    // 40 cells further on, is in another chunk and is the change whose save must fail.
    ASSERT_TRUE(world.VoxelPlace({x, 200.5, 0.5}, bricks, Color32{}));
    ASSERT_TRUE(manager.SaveWorld());
    const std::string before = bytes();
    ASSERT_TRUE(world.VoxelPlace({x + 40.0, 200.5, 0.5}, bricks, Color32{}));
    sqlite3* other = nullptr;
    if (c.Fault == WriteFailure::Busy) {
      ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
      // BEGIN IMMEDIATE takes SQLite's write lock at once, so a second connection makes the
      // database truly busy. The other two faults are injected through the wrapper instead.
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
      store.Fault = c.Fault;
    }
    EXPECT_FALSE(manager.SaveWorld()) << c.Message;
    // The record still saves, but that success must not hide the warning about the world, which
    // the next checks look for.
    EXPECT_TRUE(manager.SavePlayerData()) << "the record is another file";
    EXPECT_TRUE(saveWarning->GetGameObject().ActiveSelf()) << c.Message;
    EXPECT_EQ(saveWarning->Text, c.Message);
    EXPECT_EQ(bytes(), before) << c.Message;
    EXPECT_TRUE(std::filesystem::exists(file));

    store.Fault = WriteFailure::None;
    // Closing the connection ends its open transaction and releases the lock; without that the
    // retry would fail as well.
    if (other) sqlite3_close(other);
    EXPECT_TRUE(manager.SaveWorld()) << c.Message;
    EXPECT_FALSE(saveWarning->GetGameObject().ActiveSelf()) << c.Message;
    int version = 0;
    std::vector<std::uint8_t> blob;
    // The chunk is read straight from the database, past the wrapper and the world's own copy. The
    // failed save had left it unsaved, so finding it shows that the retry wrote it.
    EXPECT_TRUE(real.LoadChunk(VoxelWorld::ChunkCoordOf({x + 40.0, 200.5, 0.5}), version, blob, error)) << c.Message;
    // The next case builds 100 cells away, so its chunks are not among those already stored.
    x += 100.0;
  }
  // The stores are local and are destroyed when the test ends, while the world lives on in the
  // scene until the fixture is torn down. Its pointer must be cleared before that.
  world.SetStore(nullptr);
}

// The world scene's saving: a data manager whose saves are written on a save worker, and a world
// whose store keeps its commits in memory and holds or fails saves when the test says.
class BackgroundSaveTest : public DataManagerTest {
 protected:
  // The record and the world come before the manager, which looks for both as it starts. The
  // worker is attached last, and from then on the manager's saves go through it.
  void SetUp() override {
    SaveRecord(PlayerAt(1, 0));
    world = &Create("VoxelWorld").AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(world->BlockTypes().LoadText(R"({"Blocks": [{"Name": "Stone"}]})", "test blocks", error)) << error;
    stone = world->BlockTypes().Find("Stone");
    world->SetStore(&store);
    manager = &CreateManager();
    worker = &Create("Save Worker").AddComponent<SaveWorker>();
    manager->_saveWorker = worker;
  }
  void TearDown() override {
    // A test that stops early may leave a save held. It has to be released first, or the wait for
    // the worker would never end; and the worker must be idle before the store is destroyed with
    // the fixture.
    store.ReleaseSaves();
    worker->WaitIdle();
    DataManagerTest::TearDown();
  }

  void Place(double x) { ASSERT_TRUE(world->VoxelPlace({x, 200.5, 0.5}, stone, Color32{})); }
  // This is the world's live chunk, whose revision numbers tell whether it has edits not yet
  // saved. CommittedCells looks at the stored copy instead.
  const Chunk& SavedChunk() { return *world->GetChunk(Coord); }
  // Which of the cells at x = 0.5, 1.5, ... the committed chunk holds stone in.
  std::vector<bool> CommittedCells(int count) {
    const std::optional<MemoryWorldStore::Row> row = store.Committed(Coord);
    // Before the first commit the result is empty, which cannot equal the lists the tests expect.
    if (!row) return {};
    // The stored bytes are decoded into a separate chunk, so later edits in the world cannot show
    // up in the result.
    Chunk chunk(Coord);
    std::string error;
    EXPECT_TRUE(ChunkCodec::Decode(row->Blob, row->FormatVersion, world->BlockTypes(), chunk, error)) << error;
    std::vector<bool> cells;
    for (int i = 0; i < count; ++i)
      cells.push_back(chunk.Voxels()[std::size_t(VoxelWorld::VoxelIndexOfCell({i, 200, 0}))].Type == stone);
    return cells;
  }

  // The placed blocks all fall into this chunk: their height of 200 is in layer 200 / 16 = 12, and
  // their x and z are below 16.
  static constexpr Vector3Int Coord{0, 12, 0};
  MemoryWorldStore store;
  VoxelWorld* world = nullptr;
  DataManager* manager = nullptr;
  SaveWorker* worker = nullptr;
  int stone = 0;
};

TEST_F(BackgroundSaveTest, FramesRunWhileTheSaveIsWrittenWhichHoldsTheChunksAsTheyWereWhenItWasAskedFor) {
  Place(0.5);
  // Holding has to be switched on before the save is asked for; otherwise the worker could finish
  // it before the test looks.
  store.HoldSaves();
  manager->AddBlock(0, 7);
  manager->SavePlayerData();
  ASSERT_TRUE(manager->SaveWorld());
  // After this wait the worker is known to be inside the save, so the edit that follows surely
  // happens while it is being written.
  store.WaitUntilASaveIsHeld();
  Place(1.5);  // after the snapshot
  const std::int64_t frames = Time::FrameCount();
  // If a frame waited for the held save, this call would never return, as the release comes later
  // on this same thread.
  Step(30);
  EXPECT_EQ(Time::FrameCount(), frames + 30);
  EXPECT_TRUE(world->SaveInFlight());
  EXPECT_EQ(store.Commits(), 0);
  EXPECT_EQ(SavedRecord()->ItemDatas[0].Amount, 307) << "the record is written before the world";

  store.ReleaseSaves();
  worker->WaitIdle();
  // The worker being idle is not enough. A frame has to run before the world and the manager take
  // in the result.
  Step();
  EXPECT_EQ(store.Commits(), 1);
  EXPECT_EQ(CommittedCells(2), (std::vector<bool>{true, false}));
  // The save marks the revision it wrote and not the current one. Marking the chunk as fully saved
  // would lose the block at 1.5.
  EXPECT_NE(SavedChunk().SavedRevision, SavedChunk().Revision) << "the later edit is still to be saved";
  EXPECT_FALSE(saveWarning->GetGameObject().ActiveSelf());
}

TEST_F(BackgroundSaveTest, SavesAskedForWhileOneIsWrittenComeToOneSaveOfTheNewestChunks) {
  Place(0.5);
  store.HoldSaves();
  manager->SaveWorld();
  store.WaitUntilASaveIsHeld();
  // Three edits, each with its own request and a frame, arrive while the first save is stuck.
  for (double x : {1.5, 2.5, 3.5}) {
    Place(x);
    manager->SaveWorld();
    Step();
  }
  store.ReleaseSaves();
  worker->WaitIdle();
  Step();
  // One commit is the held save and the other covers the three later requests together. The second
  // holds all four blocks, so it was taken from the newest state and not from the first waiting
  // request.
  EXPECT_EQ(store.Commits(), 2);
  EXPECT_EQ(CommittedCells(4), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(SavedChunk().SavedRevision, SavedChunk().Revision);
}

TEST_F(BackgroundSaveTest, AFailedSaveOnTheWorkerIsShownOnceItsResultIsInAndHiddenAfterOneThatWorks) {
  Place(0.5);
  store.HoldSaves();
  // The fault is set while saves are held, so the failure stays unknown until the release and the
  // test can look at the screen before and after it.
  store.FailSaves(WriteFailure::DiskFull);
  manager->SaveWorld();
  store.WaitUntilASaveIsHeld();
  Step(5);
  EXPECT_FALSE(saveWarning->GetGameObject().ActiveSelf()) << "nothing is known before the result";
  store.ReleaseSaves();
  worker->WaitIdle();
  Step();
  EXPECT_TRUE(saveWarning->GetGameObject().ActiveSelf());
  EXPECT_EQ(saveWarning->Text, "Saving failed: the disk is full. Your game keeps running and retries.");
  EXPECT_EQ(store.Commits(), 0);

  store.FailSaves(WriteFailure::None);
  // Nothing was placed since the failure. The commit that follows therefore has to contain the
  // block from the failed save, which shows that the chunk was still counted as unsaved.
  manager->SaveWorld();
  worker->WaitIdle();
  Step();
  EXPECT_FALSE(saveWarning->GetGameObject().ActiveSelf());
  EXPECT_EQ(CommittedCells(1), std::vector<bool>{true});
}

TEST_F(BackgroundSaveTest, QuittingWaitsForTheSaveBeingWrittenAndThenSavesWhatChangedSince) {
  Place(0.5);
  store.HoldSaves();
  manager->SavePlayerData();
  manager->SaveWorld();
  // These two changes come after the requests, so the save in progress cannot be relied on to
  // include them.
  Place(1.5);
  manager->AddBlock(1, 10);
  // Quitting blocks this thread until the held save is done, so another thread has to let it go.
  // It first waits for the save to be held, which keeps the release from coming too early.
  std::thread releaser([this] {
    store.WaitUntilASaveIsHeld();
    store.ReleaseSaves();
  });
  engine.NotifyApplicationQuit();
  // The thread uses the fixture's store and has to be joined before its object goes out of scope.
  releaser.join();
  // The first commit is the save that was held and the second the final one made by quitting. No
  // frame runs afterwards, so quitting itself must also have taken in the results.
  EXPECT_EQ(store.Commits(), 2);
  EXPECT_EQ(CommittedCells(2), (std::vector<bool>{true, true}));
  EXPECT_EQ(SavedChunk().SavedRevision, SavedChunk().Revision);
  EXPECT_EQ(SavedRecord()->ItemDatas[1].Amount, 310);
}
