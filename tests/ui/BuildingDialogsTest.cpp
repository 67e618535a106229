/*
 * Checks the dialogs around a building under construction by pressing their real buttons and
 * raising the controller's events, then reading the screen stack, the labels, the balance and the
 * timed building's state. SetUp joins the HUD, the dialogs, the data manager, the player and the
 * building sites, and leaves one building record at index 0. The tests change that record or the
 * player's data directly, so expected prices and counts follow from its 40 cells. Shortages and
 * rating requests are collected in fixture fields, except where a test installs screens of its
 * own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/BuildingDialogsBuilder.h"
#include "app/PlayHud.h"
#include "app/WorldInterface.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "building/TimedBuilding.h"
#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/voxel/MemoryWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/RemoteConfigControl.h"
#include "support/UITest.h"
#include "ui/BuildingProgressBar.h"
#include "ui/CompleteBuilding.h"
#include "ui/FinishBuilding.h"
#include "ui/MiniMap.h"
#include "ui/MaterialList.h"
#include "ui/RemoveBuilding.h"
#include "ui/UIManager.h"

namespace Stonemere {
namespace {

// The world scene's HUD with the building dialogs, over a world of empty chunks and one
// "Cottage" of 40 stone cells under construction: 37 not laid out yet and 3 waiting as ghosts.
class BuildingDialogsTest : public Testing::UITest {
 protected:
  void SetUp() override {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    world = &Create("World").AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(world->BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    world->SetStore(std::make_unique<MemoryWorldStore>());
    // Looked up after the block types are loaded, since the cells below store this index next to
    // the name.
    const int ghost = world->BlockTypes().Find("Stone Trans");
    Item item;
    item.TypeItem = TypeItem::Block;
    item.Name = item.voxelDefinition = "Stone";
    items.ItemDatas.push_back(item);
    auto model = std::make_shared<ModelTemplate>();
    model->sizeX = 10, model->sizeY = 1, model->sizeZ = 4;
    for (int i = 0; i < 40; ++i) model->Cells.push_back({i, ghost, "Stone Trans", {200, 150, 100, 255}});
    BuildingData cottage;
    cottage.Name = "Cottage";
    cottage.TagIndex = 1;
    cottage.ExpReward = 150;
    cottage.GoldReward = 20;
    cottage.GemReward = 2;
    cottage.ModelDefinition = model;
    buildings.BuildingDatas.push_back(cottage);

    hud = PlayHud::Build(BuildWorldInterface(scene()), items);
    dialogs = BuildingDialogs::Build(hud, buildings);
    GameObject& dataObject = Create("DataManager");
    // Inactive while its fields are filled, so the component wakes with the catalogs, the world
    // and the HUD already connected.
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_itemFactory = &items;
    data->_buildingFactory = &buildings;
    data->Environment = world;
    data->_dontInit = true;
    hud.ConnectTo(*data);
    dataObject.SetActive(true);
    // Only records what was short and where; no shortage screen is pushed in these tests.
    data->NotEnoughCoinSetCoinNeed.Add([this](TypeCoin type, FROM from) { shortages.emplace_back(type, from); });
    data->_ratingPanel = [this] { ++ratingRequests; };

    GameObject& playerObject = Create("Player");
    playerObject.SetActive(false);  // its fields only: no body, camera or frame loop
    player = &playerObject.AddComponent<PlayerActions>();
    player->Environment = world;
    sites = &BuildingSites::AddTo(Create("Buildings"), *player, data);
    GameObject& keysObject = Create("Input");
    keysObject.SetActive(false);
    keys = &keysObject.AddComponent<KeyboardMouseController>();
    dialogs.Connect(*player, *sites, *keys, *data, nullptr);
    hud.Manager->InitUI();
    RunFor(2.1);

    UserData::AutoBuildingSaving cottageRecord;
    // Cells 3 to 39 make 37 still to lay out; with the three waiting below that is 40, so
    // finishing costs 40 x 10 = 400 gold.
    for (int cell = 3; cell < 40; ++cell) cottageRecord.BitIndexRemaining.push_back(cell);
    cottageRecord.BitWaiting = {0, 1, 2};
    data->UserData.ListAutoBuildingSavings.push_back(cottageRecord);
    player->CurrentBuilding = 0;
    keys->SetProgressBuilding(40, 40);  // the bar with its buttons shows while a building is under way
    RemoteConfigControl::minBuilding = 1;
  }
  void TearDown() override {
    // The key is cleared last, so whatever the base teardown still runs finds it set.
    EngineTest::TearDown();
    SaveSystem::ClearKey();
  }

  UIManager& Manager() { return *hud.Manager; }
  UIStack* Top() { return Manager().Top(); }
  void OpenFinish() {
    dialogs.Progress->_finishBuildingButton->Press();
    Step();
  }
  // Reports building 0 as complete without running its construction, then leaves by the exit
  // button. That close is the step that counts towards a rating request and can open the level-up
  // popup.
  void FinishAndClose() {
    sites->CompleteBuildingDialog(0);
    Step();
    dialogs.Complete->_exit->Press();
  }
  // Reads the screen's own active flag rather than the stack, so a screen that left the stack but
  // stayed visible is noticed.
  bool Shown(const UIStack* screen) { return screen->GetGameObject().ActiveSelf(); }

  // Declared first and therefore destroyed last of the fixture's fields.
  Testing::TempFolder folder{"buildingdialogs"};
  // The data manager holds pointers to both catalogs, so they live in the fixture and not in
  // SetUp.
  ItemFactory items;
  BuildingFactory buildings;
  PlayHud hud;
  BuildingDialogs dialogs;
  VoxelWorld* world = nullptr;
  DataManager* data = nullptr;
  PlayerActions* player = nullptr;
  BuildingSites* sites = nullptr;
  KeyboardMouseController* keys = nullptr;
  std::vector<std::pair<TypeCoin, FROM>> shortages;
  int ratingRequests = 0;
};

TEST_F(BuildingDialogsTest, TheBarListsTheBlocksTheCellsLeftTakeAgainstTheStock) {
  // A reference to the list's own rows, so the checks after the second report see the refreshed
  // ones.
  const std::vector<Label*>& rows = dialogs.Progress->_materials->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Text, "Stone 40/300");
  data->UserData.ListItemDatas[0].Amount = 12;
  // One ghost fewer: 37 cells to lay out and 2 waiting need 39 Stone, and a stock of 12 leaves 39
  // - 12 = 27 short. The row is read again only after the report on the next line.
  data->UserData.ListAutoBuildingSavings[0].BitWaiting = {1, 2};
  keys->SetProgressBuilding(39, 40);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Text, "Stone 39/12, 27 short");
  EXPECT_EQ(rows[0]->Tint, dialogs.Progress->_materials->Short);
}

TEST_F(BuildingDialogsTest, FinishingCostsTenGoldACellAndIsPaidOnlyWhenAffordable) {
  struct Case {
    float gold;
    bool paid;
  };
  // The refused case has to come first: paying leaves the completion of building 0 running, and
  // the check that it does not run would then fail for 399 gold.
  for (const Case c : {Case{399.0f, false}, Case{400.0f, true}}) {
    SCOPED_TRACE(c.gold);
    data->UserData.Gold = c.gold;
    shortages.clear();
    OpenFinish();
    ASSERT_EQ(Top(), dialogs.Finish);
    EXPECT_EQ(dialogs.Finish->_text->Text, "You want spend 400 gold to finish building?");
    dialogs.Finish->_yes->Press();
    EXPECT_EQ(data->UserData.Gold, c.paid ? 0.0f : c.gold);
    EXPECT_EQ(sites->_timedBuilding->CompletionRuns(0), c.paid);
    if (c.paid) {
      EXPECT_EQ(Top(), hud.Home);
      EXPECT_TRUE(shortages.empty());
    } else {
      // The shortage dialog opens over this one, told the currency and where the player was.
      EXPECT_EQ(shortages, (std::vector<std::pair<TypeCoin, FROM>>{{TypeCoin::Gold, FROM::_complete_building}}));
      // The refusal leaves dialogs on the stack; the next round must open its own from the home
      // screen.
      Manager().GoHome();
    }
  }
}

TEST_F(BuildingDialogsTest, FinishingABuildingAlreadyBeingFinishedOrFinishedTakesNoGold) {
  // More than the price of 400, so an unchanged balance cannot come from a shortage.
  data->UserData.Gold = 1000.0f;
  sites->_timedBuilding->BeginBuilding(0);
  OpenFinish();
  dialogs.Finish->_yes->Press();
  EXPECT_EQ(data->UserData.Gold, 1000.0f);
  EXPECT_EQ(Top(), hud.Home);

  // The second refusal adds the finished flag of the saved record to the building begun above.
  data->UserData.ListAutoBuildingSavings[0].HasCompleteAutoBuilding = true;
  OpenFinish();
  dialogs.Finish->_yes->Press();
  EXPECT_EQ(data->UserData.Gold, 1000.0f);
}

TEST_F(BuildingDialogsTest, CompletionShowsTheRewardsAndAsksForARatingEveryThirdUntilRated) {
  sites->CompleteBuildingDialog(0);
  Step();
  ASSERT_EQ(Top(), dialogs.Complete);
  EXPECT_EQ(dialogs.Complete->_houseName->Text, "You have got a Cottage!");
  EXPECT_EQ(dialogs.Complete->_expReward->Text, "Exp +150");
  EXPECT_EQ(dialogs.Complete->_goldReward->Text, "+20");
  EXPECT_EQ(dialogs.Complete->_gemReward->Text, "+2");
  dialogs.Complete->_exit->Press();
  EXPECT_EQ(Top(), hud.Home);

  // Running totals after each close: the third and the sixth ask, and the counter starts again
  // from 0 after each request.
  const std::vector<int> requestsAfter = {0, 0, 1, 1, 1, 2};
  ratingRequests = 0;
  // The close above has already been counted, so the counter goes back to 0 before the six that
  // are checked.
  data->CountAfterAmountBuildingShowPopupRate = 0;
  for (std::size_t i = 0; i < requestsAfter.size(); ++i) {
    FinishAndClose();
    EXPECT_EQ(ratingRequests, requestsAfter[i]) << "completion " << i + 1;
  }
  EXPECT_EQ(data->CountAfterAmountBuildingShowPopupRate, 0);

  data->UserData.HasRatingGame = true;
  // One close short of a request. Once the game is rated three more closes neither ask nor move
  // the counter, so it stays at 2.
  data->CountAfterAmountBuildingShowPopupRate = 2;
  for (int i = 0; i < 3; ++i) FinishAndClose();
  EXPECT_EQ(ratingRequests, 2);
  EXPECT_EQ(data->CountAfterAmountBuildingShowPopupRate, 2);
}

// The level-up popup goes over the rating request the same close opens; going home from the
// completion dialog leaves no rating request shown off the stack.
TEST_F(BuildingDialogsTest, RatingRequestUnderTheLevelUpPopupAndGoneAfterGoHome) {
  // Adds a bare, hidden screen to a manager whose InitUI has already run, which is why Init is
  // called by hand. The ID must be the screen's index in the list, hence the size after the push
  // minus one.
  auto makeScreen = [this](const char* name) {
    GameObject& object = Create(name);
    object.SetActive(false);
    UIStack& screen = object.AddComponent<UIStack>();
    Manager()._prefabUIStack.push_back(&screen);
    screen.Init(&Manager(), int(Manager()._prefabUIStack.size()) - 1);
    return &screen;
  };
  UIStack* rating = makeScreen("Rating");
  UIStack* levelUp = makeScreen("LevelUp");
  // Replaces the counting hook of SetUp, so ratingRequests no longer moves in this test.
  data->_ratingPanel = Manager().PushLink(rating);
  data->_popupLevel = Manager().PushLink(levelUp);
  // With the counter at 2 the next close is the third, and the raised level makes the same close
  // open the popup too.
  data->CountAfterAmountBuildingShowPopupRate = 2;
  data->UserData.Level += 1;
  FinishAndClose();
  // From the bottom: home, the rating request, the level-up popup.
  ASSERT_EQ(Manager().Stack().size(), 3u);
  EXPECT_EQ(Manager().Stack()[1], rating);
  EXPECT_EQ(Top(), levelUp);
  Manager().GoHome();

  // Makes a rating due again, but this time the completion dialog is left by GoHome and not by its
  // exit button.
  data->CountAfterAmountBuildingShowPopupRate = 2;
  sites->CompleteBuildingDialog(0);
  Step();
  Manager().GoHome();
  EXPECT_EQ(Manager().Stack(), (std::vector<UIStack*>{hud.Home}));
  // The stack alone would not tell: a screen opened while the stack unwinds could stay active
  // without being on it.
  for (const UIStack* screen : {rating, levelUp, static_cast<UIStack*>(dialogs.Complete)}) EXPECT_FALSE(Shown(screen));
  EXPECT_TRUE(Shown(hud.Home));
}

TEST_F(BuildingDialogsTest, RemoveTakesDownTheCurrentBuildingOnlyWhenConfirmed) {
  dialogs.Progress->_removeBuildingButton->Press();
  ASSERT_EQ(Top(), dialogs.Remove);
  dialogs.Remove->_noButton->Press();
  EXPECT_EQ(Top(), hud.Home);
  EXPECT_FALSE(sites->_timedBuilding->RemovalRuns(0));
  dialogs.Progress->_removeBuildingButton->Press();
  dialogs.Remove->_yesButton->Press();
  EXPECT_EQ(Top(), hud.Home);
  // No frame runs between the press and this check, so the removal has to be under way as soon as
  // it is confirmed.
  EXPECT_TRUE(sites->_timedBuilding->RemovalRuns(0));
}

TEST_F(BuildingDialogsTest, ProgressBarFollowsTheBuildingCodesReports) {
  GameObject& bar = dialogs.Progress->GetGameObject();
  keys->SetProgressBuilding(12, 40);
  EXPECT_TRUE(bar.ActiveSelf());
  EXPECT_EQ(dialogs.Progress->_textProgress->Text, "12/40");
  // The report gives the cells left, while the slider shows the share done: 1 - 12/40 = 0.7.
  EXPECT_FLOAT_EQ(dialogs.Progress->_sliderProgress->Value(), 0.7f);
  keys->DeactiveProgressBuilding();
  EXPECT_FALSE(bar.ActiveSelf());
}

TEST_F(BuildingDialogsTest, TheMiniMapKeyOpensTheMapScreenAndClosesIt) {
  keys->Player.ToggleMiniMap(true);
  EXPECT_EQ(Top(), dialogs.Map);
  EXPECT_TRUE(Shown(dialogs.Map));
  // The same event closes the map when it is already on top.
  keys->Player.ToggleMiniMap(true);
  EXPECT_EQ(Top(), hud.Home);
  EXPECT_FALSE(Shown(dialogs.Map));
  keys->Player.ToggleMiniMap(true);
  dialogs.Map->_exit->Press();
  EXPECT_EQ(Manager().Stack(), (std::vector<UIStack*>{hud.Home}));
}

}  // namespace
}  // namespace Stonemere
