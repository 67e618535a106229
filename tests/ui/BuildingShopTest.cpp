/*
 * Runs the building shop screen against a small catalog and checks its cards, its build button,
 * the recorded copies and the analytics events. The constructor fills the catalog; SetUp then
 * creates the tracker, the screens and the data manager, and replaces the shop's outward hooks
 * with lambdas that write to the fixture's fields. A test usually calls Open, presses tabs, cards
 * and the build button through the helpers, and reads those fields. Building ids equal catalog
 * positions, whereas cards are addressed by their place in the open tab.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BuildingShopBuilder.h"
#include "app/WorldInterface.h"
#include "data/BuildingFactory.h"
#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/FakeAnalyticsSender.h"
#include "services/TrackerController.h"
#include "support/UITest.h"
#include "ui/BuildingShop.h"
#include "ui/MaterialList.h"
#include "ui/ShopBuildingItem.h"
#include "ui/TabBuilding.h"
#include "ui/UIManager.h"

namespace Stonemere {
namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// Four buildings on the real shop screen: a free Hut (tab 1), a Tower for 100 gold and a Temple
// from level 5 for 30 gems (tab 2), a Statue for 40 gems (tab 3); tab 4 is empty. The player is
// level 2 with 100 gold and 10 gems.
class BuildingShopTest : public Testing::UITest {
 protected:
  BuildingShopTest() : folder("shop") {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    // The four integers are, in order, the tab, the level that unlocks the building, its price and
    // its number of cells.
    struct Entry {
      const char* name;
      int tag, level, price, cells;
      TypeCoin type;
    };
    for (const Entry& e : {Entry{"Hut", 1, 1, 50, 12, TypeCoin::Gold}, Entry{"Tower", 2, 1, 100, 30, TypeCoin::Gold},
                           Entry{"Temple", 2, 5, 30, 7, TypeCoin::Gem}, Entry{"Statue", 3, 1, 40, 3, TypeCoin::Gem}}) {
      BuildingData building;
      // Taken before the push, so the ids run 0 Hut, 1 Tower, 2 Temple, 3 Statue. The tests use
      // these numbers throughout.
      building.Id = int(buildings.BuildingDatas.size());
      building.Name = e.name;
      building.Icon = "star";
      building.TagIndex = e.tag;
      building.LevelUnlock = e.level;
      building.Price = e.price;
      building.TypePrice = e.type;
      building.GoldReward = 20;
      building.ExpReward = 30;
      auto model = std::make_shared<ModelTemplate>();
      // Blank cells are enough here, as the shop's block count depends only on how many there are.
      // The material list test brings a model with real block types.
      model->Cells.resize(std::size_t(e.cells));
      building.ModelDefinition = model;
      buildings.BuildingDatas.push_back(building);
    }
  }
  // Runs after TearDown, so the key is still set while the base class takes the scene down.
  ~BuildingShopTest() override { SaveSystem::ClearKey(); }

  void SetUp() override {
    GameObject& trackerObject = Create("Tracker");
    trackerObject.SetActive(false);
    trackerObject.AddComponent<Analytics::TrackerController>().Senders = {&sender};
    trackerObject.SetActive(true);
    manager = &BuildWorldInterface(scene());
    shop = &BuildBuildingShop(*manager, buildings);
    // A bare screen in place of the shortage dialog. It is registered before InitUI below, so it
    // needs no Init call of its own.
    shortage = &Create("NotEnoughCoin").AddComponent<UIStack>();
    shortage->GetGameObject().SetActive(false);
    manager->_prefabUIStack.push_back(shortage);
    GameObject& dataObject = Create("DataManager");
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_buildingFactory = &buildings;
    data->_dontInit = true;
    data->_notEnoughCoin = manager->PushLink(shortage);
    data->NotEnoughCoinSetCoinNeed.Add([this](TypeCoin type, FROM from) { shortages.push_back({type, from}); });
    dataObject.SetActive(true);
    // Set after the data manager has been activated, so nothing it does on waking can replace
    // these values.
    data->UserData.Level = 2;
    data->UserData.Gold = 100;
    data->UserData.Gem = 10;
    // Each record starts with the building's id and the copies owned: 1 Hut and 2 Statues. Only
    // the Hut has a 1 in the third place, and only its button offers a build without a price. The
    // last value is 1 for the Statue, the one building already raised.
    data->UserData.ListBuildingUnlocks = {{0, 1, 1, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 2, 0, 1}};
    shop->_dataManager = data;
    // Asks the shop for its pick at the moment of the call, so the test records what a preview
    // opened there would be given.
    shop->OpenPreview = [this] { previews.push_back(shop->GetCurrentBuilding()); };
    shop->PlayAudio.Add([this](int id) { sounds.push_back(id); });
    shop->ShowBanner = [this] { banner = true; };
    shop->HideBanner = [this] { banner = false; };
    manager->InitUI();
    RunFor(2.1);
  }

  void Open() {
    manager->PushUIToStack(shop->ID());
    RunFor(0.3);
  }
  void Close() {
    manager->GoBack();
    Step();
  }
  // Tab 0 lists all buildings; 1 to 4 match the TagIndex of the catalog entries.
  void Tab(int tab) {
    shop->_tabBuilding[std::size_t(tab)]->_button->Press();
    Step();
  }
  std::vector<int> CardIds() const {
    std::vector<int> ids;
    for (const ShopBuildingItem* card : shop->Items()) ids.push_back(card->ID);
    return ids;
  }
  // Takes a place in the open tab, not an id. The two agree on the "All" tab only: on tab 2 place
  // 1 is the Temple, whose id is 2.
  ShopBuildingItem& Card(int position) { return *shop->Items()[std::size_t(position)]; }
  // Selects the card of building `id` on the "All" tab.
  void Pick(int id) {
    // This is a real tab press, so it plays a sound and sends its event. Tests that count either
    // clear them after picking or press the card directly.
    Tab(0);
    Card(id)._select->Press();
  }
  // A missing object counts as not shown, so elements a card or the shop lacks can be passed in
  // directly.
  static bool Shown(const GameObject* object) { return object && object->ActiveSelf(); }
  static bool Shown(const Image* image) { return image && image->GetGameObject().ActiveSelf(); }
  // Copies the parameters in the order the events were sent, so front and back are the first and
  // the last.
  std::vector<Parameters> BuildingEvents() const {
    std::vector<Parameters> found;
    for (const Analytics::AnalyticsEvent& e : sender.Events)
      if (e.Name == "building_system") found.push_back(e.Parameters);
    return found;
  }
  // Returns a visible placeholder for an absent key, which makes a failed comparison tell a
  // missing parameter from an empty one.
  static std::string Field(const Parameters& p, const std::string& name) {
    for (const auto& [key, value] : p)
      if (key == name) return value;
    return "(none)";
  }

  Testing::TempFolder folder;
  BuildingFactory buildings;
  // The tracker keeps a pointer to this sender, so it has to be a field that lasts through the
  // test.
  Testing::FakeAnalyticsSender sender;
  UIManager* manager = nullptr;
  BuildingShop* shop = nullptr;
  UIStack* shortage = nullptr;
  DataManager* data = nullptr;
  std::vector<std::pair<TypeCoin, FROM>> shortages;
  std::vector<int> previews, sounds;
  bool banner = false;
};

TEST_F(BuildingShopTest, EachTabListsItsCategoryWithTheLevelLockAndMovesTheHighlight) {
  Open();
  EXPECT_EQ(CardIds(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(Shown(shop->_tabBuilding[0]->Highlight));
  // The last case returns to the "All" tab, so the card checks after the loop can use building ids
  // as places.
  const struct {
    int tab;
    std::vector<int> ids;
  } cases[] = {{1, {0}}, {2, {1, 2}}, {3, {3}}, {4, {}}, {0, {0, 1, 2, 3}}};
  for (const auto& c : cases) {
    Tab(c.tab);
    EXPECT_EQ(CardIds(), c.ids) << "tab " << c.tab;
    // Exactly one of the five highlights may be on, the one of the tab just pressed.
    for (int t = 0; t <= 4; ++t) EXPECT_EQ(Shown(shop->_tabBuilding[std::size_t(t)]->Highlight), t == c.tab) << c.tab;
    for (ShopBuildingItem* card : shop->Items()) {
      // Only the Temple asks for more than the player's level 2.
      EXPECT_EQ(card->IsLocked(), card->ID == 2) << "building " << card->ID;
      EXPECT_EQ(Shown(card->_lockItem), card->ID == 2);
      EXPECT_EQ(Shown(&card->_amountFree->GetGameObject()), card->ID != 2) << "a locked card shows no counter";
    }
  }
  EXPECT_EQ(Card(2)._level->Text, "Lv5");
  EXPECT_EQ(Card(3)._amountFree->Text, "1/2");
  EXPECT_EQ(Card(0)._coinReward->Text, "+20");
  EXPECT_TRUE(Shown(Card(1)._tagNew)) << "unlocked and never raised";
  EXPECT_FALSE(Shown(Card(3)._tagNew)) << "raised once";
  EXPECT_FALSE(Shown(Card(2)._tagNew)) << "locked";
}

TEST_F(BuildingShopTest, TabChangesReportTheirCategoryAndSelectionsTheTabNumber) {
  Open();
  // Drops the events sent while the shop opened, so the first one left belongs to the tab press.
  sender.Events.clear();
  Tab(2);
  // Place 1 of tab 2 is the Temple: a locked building can still be selected and is reported.
  Card(1)._select->Press();
  EXPECT_EQ(sounds, (std::vector<int>{0, 0})) << "the tab and the card click";
  const std::vector<Parameters> events = BuildingEvents();
  // Only the first and the last event are checked, so others may be sent between them.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(Field(events.front(), "action_name"), "_select_type_building");
  EXPECT_EQ(Field(events.front(), "type_building"), "_city");
  EXPECT_EQ(Field(events.back(), "action_name"), "_select_building");
  EXPECT_EQ(Field(events.back(), "name_building"), "Temple");
  EXPECT_EQ(Field(events.back(), "type_building"), "_others") << "tab 2 is reported as type 2 on selection";
}

TEST_F(BuildingShopTest, TheBuildButtonShowsTheFreeAllowanceThePriceOrTheLock) {
  Open();
  const struct {
    int id;
    const char* caption;
    bool gold, gem, locked;
    const char* blocks;
  } cases[] = {{0, "Build Now", false, false, false, "12"},
               {1, "Build Now\n100", true, false, false, "30"},
               {2, "Unlock at Lv5", false, false, true, "7"},
               {3, "Build Now\n40", false, true, false, "3"}};
  for (const auto& c : cases) {
    Pick(c.id);
    EXPECT_EQ(shop->_textPurchase->Text, c.caption) << c.id;
    EXPECT_EQ(Shown(shop->_iconPurchaseGold), c.gold) << c.id;
    EXPECT_EQ(Shown(shop->_iconPurchaseGem), c.gem) << c.id;
    EXPECT_EQ(Shown(shop->_lockBuyBuilding), c.locked) << c.id;
    EXPECT_EQ(shop->_amountBlock->Text, c.blocks) << c.id;
    EXPECT_TRUE(Shown(Card(c.id)._highlight));
    EXPECT_EQ(shop->GetCurrentBuilding(), c.id);
  }
}

TEST_F(BuildingShopTest, BuildingRecordsTheCopyAndHandsThePickToThePreviewWithoutCharging) {
  Open();
  Pick(1);  // 100 gold, exactly the balance
  // Cleared after the pick, so the single event expected below can only come from the build
  // button.
  sender.Events.clear();
  shop->_purchase->Press();
  EXPECT_EQ(previews, std::vector<int>{1});
  // Compares addresses: the shop must hand over the catalog's own model, not a copy of it.
  EXPECT_EQ(shop->GetModelDefinition(), buildings.BuildingDatas[1].ModelDefinition.get());
  EXPECT_EQ(shop->GetBuildingData(shop->GetCurrentBuilding())->Name, "Tower");
  // The copy is recorded at the press, taking the Tower from 0 to 1.
  EXPECT_EQ(data->UserData.ListBuildingUnlocks[1].AmountBuildingOwn, 1);
  EXPECT_EQ(data->UserData.Gold, 100.0f) << "the placement takes the price when the building starts";
  const std::vector<Parameters> events = BuildingEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Field(events[0], "action_name"), "_apply_build");
  EXPECT_EQ(Field(events[0], "action_type"), "_start");
  EXPECT_EQ(Field(events[0], "name_building"), "Tower");
  EXPECT_TRUE(Shown(shop->_handTouchAnimation));

  Pick(0);  // a free copy is left: nothing is counted
  shop->_purchase->Press();
  EXPECT_EQ(previews, (std::vector<int>{1, 0}));
  EXPECT_EQ(data->UserData.ListBuildingUnlocks[0].AmountBuildingOwn, 1);
  EXPECT_TRUE(shortages.empty());
}

TEST_F(BuildingShopTest, AShortBalanceOpensTheShortageDialogAndRecordsNothing) {
  Open();
  const struct {
    int id;
    float gold, gem;
    TypeCoin missing;
  } cases[] = {{1, 99, 100, TypeCoin::Gold}, {3, 1000, 39, TypeCoin::Gem}};
  for (const auto& c : cases) {
    data->UserData.Gold = c.gold;
    data->UserData.Gem = c.gem;
    shortages.clear();
    Pick(c.id);
    shop->_purchase->Press();
    Step();
    ASSERT_EQ(shortages.size(), 1u) << c.id;
    EXPECT_EQ(shortages[0].first, c.missing);
    EXPECT_EQ(shortages[0].second, FROM::_building_shop);
    EXPECT_EQ(manager->Top(), shortage);
    // The counts from SetUp are unchanged: 2 for the Statue, 0 for the Tower.
    EXPECT_EQ(data->UserData.ListBuildingUnlocks[std::size_t(c.id)].AmountBuildingOwn, c.id == 3 ? 2 : 0);
    EXPECT_EQ(data->UserData.Gold, c.gold);
    EXPECT_EQ(data->UserData.Gem, c.gem);
    // Closes the shortage screen, so the next case presses its buttons with the shop on top again.
    manager->GoBack();
    Step();
  }
  EXPECT_TRUE(previews.empty());
}

TEST_F(BuildingShopTest, LockedEmptyOrUnrecordedBuildingsAreNotBuilt) {
  Open();
  Pick(2);  // locked
  shop->_purchase->Press();
  Tab(4);  // empty: the preview keeps the last building
  // With no card to select the pick is -1, although the caption still belongs to the Temple.
  EXPECT_EQ(shop->GetCurrentBuilding(), -1);
  EXPECT_EQ(shop->_textPurchase->Text, "Unlock at Lv5");
  shop->_purchase->Press();
  // Removes the Tower's record and moves the later ones down. A lookup by position would now find
  // the Temple's record instead of none.
  data->UserData.ListBuildingUnlocks.erase(data->UserData.ListBuildingUnlocks.begin() + 1);
  Pick(1);  // no record: priced, and the button does nothing
  EXPECT_EQ(shop->_textPurchase->Text, "Build Now\n100");
  shop->_purchase->Press();
  EXPECT_TRUE(previews.empty());
  EXPECT_TRUE(shortages.empty());
  // The catalog ends at id 3, so 4 is the first id past it, and -1 is what the shop reports with
  // nothing picked.
  EXPECT_EQ(shop->GetBuildingData(4), nullptr);
  EXPECT_EQ(shop->GetBuildingData(-1), nullptr);
}

// A player-made building whose file has gone keeps its catalog place without a model.
TEST_F(BuildingShopTest, ABuildingWithoutItsModelIsNotOffered) {
  // A copy of the Hut with its tab and unlock level, and it gets a record below. The missing model
  // is then the only thing that can keep it off the list.
  BuildingData gone = buildings.BuildingDatas[0];
  gone.Id = 4;
  gone.ModelDefinition = nullptr;
  buildings.BuildingDatas.push_back(gone);
  data->UserData.ListBuildingUnlocks.push_back({4, 1, 1, 0});
  Open();
  EXPECT_EQ(CardIds(), (std::vector<int>{0, 1, 2, 3}));
  Tab(1);
  EXPECT_EQ(CardIds(), (std::vector<int>{0}));
}

TEST_F(BuildingShopTest, ThePickedBuildingListsItsBlocksAgainstTheStockMarkingWhatIsShort) {
  VoxelWorld& world = Create("World").AddComponent<VoxelWorld>();
  std::string error;
  ASSERT_TRUE(world.BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error)) << error;
  data->Environment = &world;
  auto model = std::make_shared<ModelTemplate>();
  // Mixed on purpose: 3 Stone and 2 Bricks have to be added up by type into two rows.
  for (const char* ghost : {"Stone Trans", "Bricks Trans", "Stone Trans", "Bricks Trans", "Stone Trans"})
    model->Cells.push_back({int(model->Cells.size()), world.BlockTypes().Find(ghost), ghost, {255, 255, 255, 255}});
  buildings.BuildingDatas[1].ModelDefinition = model;
  // One brick for the two needed gives "2/1, 1 short", while 300 Stone easily cover 3.
  data->UserData.ListItemDatas = {{0, "Stone", 300}, {1, "Bricks", 1}};
  Open();
  Pick(1);
  const MaterialList& list = *shop->_materials;
  ASSERT_EQ(list.Rows().size(), 2u);
  // The Bricks row stands first although the model's first cell is Stone.
  EXPECT_EQ(list.Rows()[0]->Text, "Bricks 2/1, 1 short");
  EXPECT_EQ(list.Rows()[0]->Tint, list.Short);
  EXPECT_EQ(list.Rows()[1]->Text, "Stone 3/300");
  EXPECT_EQ(list.Rows()[1]->Tint, list.Enough);
}

TEST_F(BuildingShopTest, ReopeningKeepsTheTabSelectsItsFirstCardAndUnlocksReachedLevels) {
  Open();
  Tab(2);
  // Moves the selection to the Temple, so finding the first card selected after reopening proves
  // that it was reset.
  Card(1)._select->Press();
  Close();
  data->UserData.Level = 5;
  Open();
  EXPECT_EQ(shop->CurrentTabBuiding(), 2);
  EXPECT_EQ(CardIds(), (std::vector<int>{1, 2}));
  // A place within tab 2, so 0 is the Tower.
  EXPECT_EQ(shop->CurrentItem(), 0);
  EXPECT_TRUE(Shown(Card(0)._highlight));
  EXPECT_FALSE(Shown(Card(1)._highlight));
  EXPECT_FALSE(Card(1).IsLocked()) << "level 5 was reached while the shop was closed";
}

TEST_F(BuildingShopTest, TheShopRefreshesOnceItsAdvertIsOverAndShowsTheBannerWhileOnTop) {
  std::vector<std::string> placements;
  std::function<void()> advertDone;
  // Holds the advert open: the shop's callback is kept until the test calls it, which stands for
  // the advert ending.
  shop->ShowAdUnit = [&](const std::string& placement, std::function<void()> done) {
    placements.push_back(placement);
    advertDone = std::move(done);
  };
  Open();
  advertDone();
  EXPECT_TRUE(banner);
  Close();
  EXPECT_FALSE(banner);
  data->UserData.Level = 5;
  Open();
  EXPECT_EQ(placements, (std::vector<std::string>{"Open Building Shop", "Open Building Shop"}));
  // The new level already applies, but the cards are refreshed only when the callback runs, so the
  // Temple keeps its old lock until then.
  EXPECT_TRUE(Card(2).IsLocked()) << "the advert is still up";
  advertDone();
  EXPECT_FALSE(Card(2).IsLocked());
}

TEST_F(BuildingShopTest, OpeningAndSwitchingTabsScrollTheCardsBackToTheTop) {
  // Enough cards for four rows, more than the list shows at once.
  for (int i = 0; i < 12; ++i) {
    // Copies of the Hut moved to tab 2, with ids 4 to 15. That gives 16 cards on "All" and 14 on
    // tab 2, so both lists are long.
    BuildingData extra = buildings.BuildingDatas[0];
    extra.Id = int(buildings.BuildingDatas.size());
    extra.TagIndex = 2;
    buildings.BuildingDatas.push_back(extra);
  }
  Open();
  ScrollRect& list = *shop->_scrollRectItemCollection;
  // Without a range to scroll the position checks below would prove nothing.
  ASSERT_GT(list.ScrollRange(), 0.0f);
  // 0 is the bottom of the list and 1 the top.
  list.SetVerticalNormalizedPosition(0.0f);
  Close();
  Open();
  RunFor(0.5);  // about twenty frames of glide
  EXPECT_FLOAT_EQ(list.VerticalNormalizedPosition(), 1.0f) << "reopened";
  list.SetVerticalNormalizedPosition(0.0f);
  Tab(2);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(list.VerticalNormalizedPosition(), 1.0f) << "another tab";
}

TEST_F(BuildingShopTest, WithoutAPlacementPreviewABuildOnlyLogsThePick) {
  shop->OpenPreview = nullptr;
  Open();
  Pick(0);
  // Starts capturing after the shop is open and the Hut picked, so the one expected line comes
  // from the build press.
  LogCapture log;
  shop->_purchase->Press();
  EXPECT_FALSE(Shown(shop->_handTouchAnimation)) << "nothing would hide the hint again";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].Text.find("Hut"), std::string::npos) << log.Lines()[0].Text;
}

}  // namespace
}  // namespace Stonemere
