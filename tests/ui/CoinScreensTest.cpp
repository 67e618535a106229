#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/CoinScreensBuilder.h"
#include "app/PlayHud.h"
#include "app/PopupLevelBuilder.h"
#include "app/WorldInterface.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/FakeAnalyticsSender.h"
#include "services/TrackerController.h"
#include "support/UITest.h"
#include "ui/BalanceCounter.h"
#include "ui/CoinFlyEffect.h"
#include "ui/CoinShop.h"
#include "ui/FreeGem.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "ui/NotEnoughCoin.h"
#include "ui/PlaceHolder.h"
#include "ui/PopupLevel.h"
#include "ui/RunOutBlock.h"
#include "ui/ShopItem.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"

namespace Stonemere {
namespace {

// The world's HUD with the coin shop, the shortage and the run-out dialogs, the level-up popup
// and the free gem, a player with the given coins and gems and Stone and Glass (5 and 0 in
// stock), the home screen up. Rewarded adverts are held until the test grants them. Levels span
// 100 experience each; leaving level L pays 10 L gold and a gem every other level.
class CoinScreensTest : public Testing::UITest {
 protected:
  CoinScreensTest() : folder("coinscreens") {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    for (const char* name : {"Stone", "Glass"}) {
      Item item;
      item.TypeItem = TypeItem::Block;
      item.ID = int(items.ItemDatas.size());
      item.Name = item.voxelDefinition = name;
      item.Icon = "star";
      items.ItemDatas.push_back(item);
    }
    catalogs.Items = items;
    for (int level = 1; level <= 6; ++level) catalogs.Levels.LevelDatas.push_back({level, 100 * level, level % 2, 10 * level});
  }
  ~CoinScreensTest() override { SaveSystem::ClearKey(); }

  void Start(float gold, float gem) {
    UserData record;
    record.NameUser = "Tester";
    record.Level = 1;
    record.Gold = gold;
    record.Gem = gem;
    record.ItemDatas = {{0, "Stone", 5}, {1, "Glass", 0}};
    ASSERT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
    hud = PlayHud::Build(BuildWorldInterface(scene()), items);
    coins = CoinScreens::Build(hud, items);
    GameObject& dataObject = Create("DataManager");
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_itemFactory = &items;
    data->_levelData = &catalogs.Levels;
    hud.ConnectTo(*data);
    dataObject.SetActive(true);
    coins.Connect(hud, *data, nullptr);
    const auto holdReward = [this](const std::string& placement, std::function<void()> granted) {
      rewards.push_back({placement, std::move(granted)});
    };
    coins.Shortage->ShowRewardVideo = holdReward;
    coins.RunOut->ShowRewardVideo = holdReward;
    popup = &BuildPopupLevel(hud, *data, catalogs, nullptr, nullptr);
    popup->ShowRewardVideo = holdReward;
    freeGem = &BuildFreeGem(hud, nullptr);
    freeGem->ShowRewardVideo = holdReward;
    hud.Manager->InitUI();
    RunFor(2.1);
  }

  UIManager& Screens() { return *hud.Manager; }
  UIStack* Top() { return Screens().Top(); }
  void Grant() {
    ASSERT_FALSE(rewards.empty());
    auto granted = std::move(rewards.front().second);
    rewards.erase(rewards.begin());
    granted();
    Step();
  }
  float Gold() const { return data->GetCoin(TypeCoin::Gold); }
  float Gem() const { return data->GetCoin(TypeCoin::Gem); }
  int Stock(int id) const {
    for (const UserData::ItemData& record : data->UserData.ListItemDatas)
      if (record.Id == id) return record.Amount;
    return -1;
  }
  void Press(Button* button) {
    ASSERT_NE(button, nullptr);
    button->Press();
    Step();
  }
  std::string Title() const { return coins.Shortage->_textTitle->Text; }

  Testing::TempFolder folder;
  ItemFactory items;
  GameCatalogs catalogs;
  PlayHud hud;
  CoinScreens coins;
  DataManager* data = nullptr;
  PopupLevel* popup = nullptr;
  FreeGem* freeGem = nullptr;
  std::vector<std::pair<std::string, std::function<void()>>> rewards;
};

TEST_F(CoinScreensTest, HudPlusButtonsOpenTheirTabOnEveryPress) {
  Start(0, 0);
  struct Case {
    Button* PlayHud::*button;
    int tab;
  };
  for (int round = 0; round < 3; ++round)
    for (const Case c : {Case{&PlayHud::GoldShopButton, 1}, Case{&PlayHud::GemShopButton, 2}}) {
      SCOPED_TRACE("round " + std::to_string(round) + " tab " + std::to_string(c.tab));
      Press(hud.*c.button);
      EXPECT_EQ(Top(), coins.Shop);
      EXPECT_EQ(coins.Shop->CurrentTab(), c.tab);
      EXPECT_EQ(coins.Shop->_shopGem->ActiveSelf(), c.tab == 2);
      EXPECT_EQ(coins.Shop->_shopGold->ActiveSelf(), c.tab == 1);
      EXPECT_FALSE(hud.GoldShopButton->Interactable());
      EXPECT_FALSE(hud.GemShopButton->Interactable());
      // Leaving by the back button or by the stack going home (from the shop, or from a
      // shortage dialog opened over it) gives the buttons back.
      if (round > 0) {
        if (round == 2) coins.Shop->NeedMoreCoin(TypeCoin::Gem);
        Screens().GoHome();
        Step();
      } else {
        Press(coins.Shop->_goBack);
      }
      EXPECT_EQ(Top(), hud.Home);
      EXPECT_TRUE(hud.GoldShopButton->Interactable());
      EXPECT_TRUE(hud.GemShopButton->Interactable());
    }
}

TEST_F(CoinScreensTest, OffersExchangeOrOpenTheShortageDialogForWhatWasShort) {
  struct Case {
    const char* name;
    float gold, gem;
    int goldAdd, gemAdd, goldTake, gemTake;
    float goldAfter, gemAfter;
    const char* shortageTitle;  // empty: the purchase went through
  };
  const Case cases[] = {
      {"gold for gems", 0, 5, 500, 0, 0, 5, 500, 0, ""},
      {"gems for gold", 1000, 0, 0, 5, 1000, 0, 0, 5, ""},
      {"gems short", 100, 4, 500, 0, 0, 5, 100, 4, "NOT ENOUGH GEM"},
      {"gold short", 999, 3, 0, 5, 1000, 0, 999, 3, "NOT ENOUGH COIN"},
      // Both prices: the gold is not taken when the gems are short.
      {"both prices, gems short", 300, 1, 500, 0, 300, 2, 300, 1, "NOT ENOUGH GEM"},
      {"both prices paid", 300, 2, 500, 0, 300, 2, 500, 0, ""},
      {"gives nothing", 10, 10, 0, 0, 5, 5, 10, 10, ""},
  };
  Start(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->UserData.Gold = c.gold;
    data->UserData.Gem = c.gem;
    Screens().GoHome();
    Press(hud.GoldShopButton);
    ShopItem& offer = *coins.Shop->_shopItemGold[0];
    offer._amountGoldAdd = c.goldAdd;
    offer._amountGemAdd = c.gemAdd;
    offer._amountGoldTake = c.goldTake;
    offer._amountGemTake = c.gemTake;
    Press(offer._purchase);
    EXPECT_FLOAT_EQ(Gold(), c.goldAfter);
    EXPECT_FLOAT_EQ(Gem(), c.gemAfter);
    if (*c.shortageTitle) {
      EXPECT_EQ(Top(), coins.Shortage);
      EXPECT_EQ(Title(), c.shortageTitle);
    } else {
      EXPECT_EQ(Top(), coins.Shop);
    }
  }
}

// An exchange reports the screen under the shop as its origin; the shortage dialog's way to the
// shop reports where the refused purchase came from.
TEST_F(CoinScreensTest, ShopEventsNameWhatWasBoughtAndWhereThePlayerCameFrom) {
  Testing::FakeAnalyticsSender sender;
  GameObject& trackerObject = Create("Tracker");
  trackerObject.SetActive(false);
  trackerObject.AddComponent<Analytics::TrackerController>().Senders = {&sender};
  trackerObject.SetActive(true);
  Start(0, 5);
  using Params = std::vector<std::pair<std::string, std::string>>;
  const auto shopEvents = [&] {
    std::vector<Params> found;
    for (const Analytics::AnalyticsEvent& event : sender.Events)
      if (event.Name == "shop") found.push_back(event.Parameters);
    sender.Events.clear();
    return found;
  };
  shopEvents();
  Press(hud.GoldShopButton);
  Press(coins.Shop->_shopItemGold[0]->_purchase);
  EXPECT_EQ(shopEvents(), (std::vector<Params>{{{"type_shop", "_coin"},
                                                 {"action_type", "_action"},
                                                 {"action_name", "_purchase"},
                                                 {"from", "_play_screen"},
                                                 {"product_id", "500"}}}));
  Press(coins.Shop->_goBack);
  data->ShowNotEnoughCoin(TypeCoin::Gem, FROM::_building_shop);
  Step();
  Press(coins.Shortage->_goToShop);
  EXPECT_EQ(shopEvents(), (std::vector<Params>{{{"type_shop", "_gem"},
                                                 {"action_type", "_action"},
                                                 {"action_name", "_show_more_offer"},
                                                 {"from", "_building_shop"},
                                                 {"product_id", ""}}}));
}

TEST_F(CoinScreensTest, BuyNowWithExactlyThePriceRefillsAndLeavesNoGold) {
  Start(300, 0);
  data->TakeBlock(1);
  Step();
  ASSERT_EQ(Top(), coins.RunOut);
  EXPECT_EQ(coins.RunOut->CurrentBlock(), 1);
  Press(coins.RunOut->_buyNow);
  EXPECT_FLOAT_EQ(Gold(), 0);
  EXPECT_EQ(Stock(1), 100);
  EXPECT_EQ(Top(), hud.Home);
}

// The shortage dialog opens over the run-out dialog; its shop is the way out, and buying there
// lets the refused purchase go through.
TEST_F(CoinScreensTest, AShortageLeadsToTheShopAndBuyingThereUnblocksThePurchase) {
  Start(299, 5);
  data->TakeBlock(1);
  Step();
  Press(coins.RunOut->_buyNow);
  ASSERT_EQ(Top(), coins.Shortage);
  EXPECT_EQ(Title(), "NOT ENOUGH COIN");
  EXPECT_EQ(coins.Shortage->OpenFrom(), FROM::_play_screen);
  EXPECT_FLOAT_EQ(Gold(), 299);
  Press(coins.Shortage->_exit);
  EXPECT_EQ(Top(), coins.RunOut) << "closing the shortage dialog returns to the run-out dialog";

  Press(coins.RunOut->_buyNow);
  Press(coins.Shortage->_goToShop);
  ASSERT_EQ(Top(), coins.Shop);
  EXPECT_EQ(Screens().Stack().size(), 3u) << "the shop replaces the dialog";
  Press(coins.Shop->_shopItemGold[0]->_purchase);  // 500 gold for 5 gems
  EXPECT_FLOAT_EQ(Gold(), 799);
  EXPECT_FLOAT_EQ(Gem(), 0);
  Press(coins.Shop->_goBack);
  ASSERT_EQ(Top(), coins.RunOut);
  Press(coins.RunOut->_buyNow);
  EXPECT_FLOAT_EQ(Gold(), 499);
  EXPECT_EQ(Stock(1), 100);
  EXPECT_EQ(Top(), hud.Home);
}

TEST_F(CoinScreensTest, RewardedAdvertsGrantOnlyWhenWatchedAndCloseOnlyTheirDialog) {
  Start(0, 0);
  struct Case {
    TypeCoin type;
    float gold, gem;
  };
  for (const Case c : {Case{TypeCoin::Gold, 500, 0}, Case{TypeCoin::Gem, 500, 5}}) {
    data->ShowNotEnoughCoin(c.type, FROM::_building_shop);
    Step();
    Press(coins.Shortage->_buy);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].first, NotEnoughCoin::RewardPlacement);
    EXPECT_EQ(Top(), coins.Shortage) << "nothing is granted before the advert is watched";
    Grant();
    EXPECT_FLOAT_EQ(Gold(), c.gold);
    EXPECT_FLOAT_EQ(Gem(), c.gem);
    EXPECT_EQ(Top(), hud.Home);
  }

  // A refill granted after the player left the dialog still fills, and closes no other screen.
  data->TakeBlock(1);
  Step();
  Press(coins.RunOut->_refill);
  Press(coins.RunOut->_exit);
  Press(hud.GoldShopButton);
  Grant();
  EXPECT_EQ(Stock(1), 100);
  EXPECT_EQ(Top(), coins.Shop);
}

// The run-out dialog of an empty block picked in the inventory keeps the pointer free for its
// buttons (the inventory used to give it to the world as the dialog covered it, locking the
// cursor); the world gets it back when the inventory closes.
TEST_F(CoinScreensTest, ARefilledBlockGoesIntoTheToolBarSlotAgain) {
  Start(0, 0);
  std::vector<bool> interacting;
  hud.Inventory->SetPlayerInteracting = [&interacting](bool value) { interacting.push_back(value); };
  Screens().PushUIToStack(hud.Inventory->ID());
  Step();
  ItemUI& glass = *hud.Inventory->Entries()[1];
  ItemUI& slot = *hud.Bar->PlaceHolder[0]->ItemUIHand;
  glass.GetButton()->Press();
  slot.GetButton()->Press();
  Step();
  ASSERT_EQ(Top(), coins.RunOut);
  EXPECT_FALSE(slot.HasItem());
  EXPECT_EQ(interacting, std::vector<bool>{true});
  Press(coins.RunOut->_refill);
  Grant();
  ASSERT_EQ(Top(), hud.Inventory);
  glass.GetButton()->Press();
  slot.GetButton()->Press();
  Step();
  EXPECT_TRUE(slot.HasItem());
  EXPECT_EQ(slot.AmountLabel()->Text, "100");
  Press(hud.Inventory->_closeInventory);
  ASSERT_EQ(Top(), hud.Home);
  ASSERT_FALSE(interacting.empty());
  EXPECT_FALSE(interacting.back());
}

// The HUD counters count to every new balance and end on its own text, a fraction included: a
// change nothing flies in (an advert's reward, a price paid) at once, over half a second; a
// purchase in the shop, whose coins fly into the counter in sight under it, as they land.
TEST_F(CoinScreensTest, TheHudCountersCountToEveryNewBalance) {
  Start(12.5f, 5);
  const auto shown = [this] { return hud.GoldCounter->Shown(); };
  data->AddCoin(500, TypeCoin::Gold);
  Step();
  EXPECT_GT(shown(), 12.5f);
  EXPECT_LT(shown(), 512.5f);
  EXPECT_EQ(hud.GoldText->Text, DataManager::BalanceText(shown()));
  RunFor(BalanceCounter::CountSeconds);
  EXPECT_EQ(hud.GoldText->Text, "512.5");

  // A change during a count ends on the newest balance.
  data->AddCoin(100, TypeCoin::Gold);
  RunFor(0.2);
  data->TakeCoin(300, TypeCoin::Gold);
  RunFor(0.2);
  EXPECT_NE(hud.GoldText->Text, "312.5");
  RunFor(BalanceCounter::CountSeconds);
  EXPECT_EQ(hud.GoldText->Text, "312.5");

  Press(hud.GoldShopButton);
  Press(coins.Shop->_shopItemGold[0]->_purchase);  // 500 gold for 5 gems
  EXPECT_FLOAT_EQ(Gold(), 812.5f);
  RunFor(CoinFlyEffect::LandingSeconds - 0.1f);
  EXPECT_EQ(hud.GoldText->Text, "312.5") << "no coin has landed yet";
  EXPECT_EQ(hud.GemText->Text, "0") << "the price is counted off at once";
  RunFor(1.0);
  EXPECT_EQ(Top(), coins.Shop);
  EXPECT_TRUE(hud.Home->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(hud.GoldText->Text, "812.5");
}

// Random taps on every button of the HUD counters, the free gem, the level-up popup and the
// three screens, with levels gained, shortages and run-outs raised and adverts granted among
// them: the balances stay numbers and never go negative, checked every frame.
TEST_F(CoinScreensTest, RandomTapsNeverMakeABalanceNegativeOrNaN) {
  std::set<UIStack*> seen;
  int presses = 0, levelUps = 0;
  for (const std::uint32_t seed : {20261225u, 7u, 1234u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine.Scenes().UnloadAll();
    rewards.clear();
    Start(320, 6);
    std::vector<Button*> buttons = {hud.GoldShopButton, hud.GemShopButton, freeGem->_freegem};
    for (GameObject* screen : {&coins.Shop->GetGameObject(), &coins.Shortage->GetGameObject(),
                               &coins.RunOut->GetGameObject(), &popup->GetGameObject()})
      for (Button* button : screen->GetComponentsInChildren<Button>(true)) buttons.push_back(button);
    std::mt19937 random(seed);
    const int others = 3;  // a run-out, some experience, an advert granted
    for (int frame = 0; frame < 800; ++frame) {
      // A player taps what is in sight.
      std::vector<Button*> live;
      for (Button* button : buttons)
        if (button->IsActiveAndEnabled() && button->Interactable()) live.push_back(button);
      const int pick = std::uniform_int_distribution<int>(0, int(live.size()) + others - 1)(random);
      if (pick < int(live.size())) {
        live[std::size_t(pick)]->Press();
        ++presses;
      } else if (pick == int(live.size())) {
        data->TakeBlock(int(random() % 2));
      } else if (pick == int(live.size()) + 1) {
        const int level = data->UserData.Level;
        data->AddExp(int(random() % 150));
        data->CheckLevel();
        levelUps += data->UserData.Level - level;
      } else if (!rewards.empty() && random() % 4 == 0) {
        // Most adverts are left unwatched: the rewards would soon outgrow every price.
        Grant();
      }
      Step();
      ASSERT_TRUE(std::isfinite(Gold()) && Gold() >= 0.0f) << "frame " << frame << ": gold " << Gold();
      ASSERT_TRUE(std::isfinite(Gem()) && Gem() >= 0.0f) << "frame " << frame << ": gems " << Gem();
      for (BalanceCounter* counter : {hud.GoldCounter, hud.GemCounter})
        ASSERT_TRUE(std::isfinite(counter->Shown()) && counter->Shown() >= 0.0f) << "frame " << frame;
      for (const UserData::ItemData& record : data->UserData.ListItemDatas) ASSERT_GE(record.Amount, 0) << "frame " << frame;
      ASSERT_FALSE(Screens().Stack().empty()) << "frame " << frame;
      seen.insert(Top());
    }
    for (UIStack* screen : {static_cast<UIStack*>(coins.Shop), static_cast<UIStack*>(coins.Shortage),
                            static_cast<UIStack*>(coins.RunOut), static_cast<UIStack*>(popup)})
      EXPECT_TRUE(seen.contains(screen)) << screen->GetGameObject().Name() << " was never on top";
    seen.clear();
  }
  EXPECT_GT(presses, 500) << "the taps must reach the screens' buttons";
  EXPECT_GT(levelUps, 0);
}

}  // namespace
}  // namespace Stonemere
