#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISprites.h"
#include "support/UITest.h"
#include "ui/BalanceCounter.h"
#include "ui/CoinFlyEffect.h"
#include "ui/FreeGem.h"
#include "ui/InventoryManager.h"
#include "ui/PopupLevel.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {
namespace {

class TestScreen : public UIStack {};

// The world's interface with its HUD, the data manager and the level-up popup built as the world
// scene builds them, with a rewarded advert the test finishes or abandons. Levels span 100
// experience each; leaving level L pays 10 L gold and L gems. Buildings unlock at 3, 4, 4 and 5.
class PopupLevelTest : public Testing::UITest {
 protected:
  PopupLevelTest() : folder("popuplevel") {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    for (int level = 1; level <= 8; ++level) catalogs.Levels.LevelDatas.push_back({level, 100 * level, level, 10 * level});
    const std::pair<int, const char*> unlocks[] = {{3, "check"}, {4, "lock"}, {4, "card"}, {5, "gem"}};
    for (const auto& [level, icon] : unlocks) {
      BuildingData building;
      building.Id = int(catalogs.Buildings.BuildingDatas.size());
      building.LevelUnlock = level;
      building.Icon = icon;
      catalogs.Buildings.BuildingDatas.push_back(building);
    }
  }
  ~PopupLevelTest() override { SaveSystem::ClearKey(); }

  // A player at `level` with 50 gold and 3 gems, then the HUD up.
  void Start(int level, bool rated = false) {
    UserData record;
    record.NameUser = "Ann";
    record.Level = level;
    record.Gold = 50;
    record.Gem = 3;
    record.HasRatingGame = rated;
    ASSERT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
    screens = &BuildWorldInterface(scene());
    hud = PlayHud::Build(*screens, catalogs.Items);
    GameObject& object = Create("DataManager");
    object.SetActive(false);
    data = &object.AddComponent<DataManager>();
    data->_itemFactory = &catalogs.Items;
    data->_buildingFactory = &catalogs.Buildings;
    data->_levelData = &catalogs.Levels;
    hud.ConnectTo(*data);
    object.SetActive(true);
    GameObject& ratingObject = Create("RatingPanel");
    ratingObject.SetActive(false);
    rating = &ratingObject.AddComponent<TestScreen>();
    popup = &BuildPopupLevel(hud, *data, catalogs, nullptr, rating);
    screens->_prefabUIStack.push_back(rating);
    popup->ShowRewardVideo = [this](const std::string& placement, std::function<void()> granted) {
      rewardPlacements.push_back(placement);
      reward = std::move(granted);
    };
    screens->InitUI();
    RunFor(2.1);
    ASSERT_EQ(screens->Top(), hud.Home);
  }

  // Experience for `levels` more levels, and the completion dialog's close.
  void RiseBy(int levels) {
    data->AddExp(100 * levels);
    data->CheckLevel();
    Step(2);
  }

  void Tap(Button& button) {
    Step();  // lays the screen out
    Click(button.GetGameObject().GetComponent<RectTransform>()->CachedWorldBounds().Center());
  }

  std::vector<const Sprite*> ShownIcons() const {
    std::vector<const Sprite*> icons;
    Transform& row = popup->_content->GetTransform();
    for (int i = 0; i < row.ChildCount(); ++i) icons.push_back(row.GetChild(i)->GetGameObject().GetComponent<Image>()->SpriteRef);
    return icons;
  }

  float Gold() const { return data->GetCoin(TypeCoin::Gold); }
  float Gem() const { return data->GetCoin(TypeCoin::Gem); }

  Testing::TempFolder folder;
  GameCatalogs catalogs;
  UIManager* screens = nullptr;
  PlayHud hud;
  DataManager* data = nullptr;
  UIStack* rating = nullptr;
  PopupLevel* popup = nullptr;
  std::vector<std::string> rewardPlacements;
  std::function<void()> reward;
};

TEST_F(PopupLevelTest, SeveralLevelsAtOnceShowOnePopupWithTheSummedRewardsAndUnlockedBuildings) {
  Start(3);
  RiseBy(2);
  ASSERT_EQ(screens->Top(), popup);
  EXPECT_EQ(screens->Stack().size(), 2u);
  // Leaving levels 3 and 4: records 2 and 3.
  EXPECT_EQ(popup->_textGold->Text, "70");
  EXPECT_EQ(popup->_textGem->Text, "7");
  EXPECT_EQ(ShownIcons(), (std::vector<const Sprite*>{UISprites::Get("lock"), UISprites::Get("card"), UISprites::Get("gem")}));
  EXPECT_EQ(popup->LastLevel(), 5);

  Tap(*popup->_exit);
  EXPECT_EQ(Gold(), 120.0f);
  EXPECT_EQ(Gem(), 10.0f);
  RunFor(2.9);
  // The counters have counted the coins and gems in.
  EXPECT_EQ(hud.GoldText->Text, "120");
  EXPECT_EQ(hud.GemText->Text, "10");
  EXPECT_EQ(screens->Top(), popup);
  RunFor(0.2);
  EXPECT_EQ(screens->Top(), hud.Home);

  // The next rise counts from where this one ended; a level without buildings shows none.
  RiseBy(1);
  ASSERT_EQ(screens->Top(), popup);
  EXPECT_EQ(popup->_textGold->Text, "50");
  RiseBy(0);
  Tap(*popup->_otherExit);
  RiseBy(1);
  EXPECT_EQ(popup->_textGold->Text, "60");
  EXPECT_TRUE(ShownIcons().empty());
}

// Each way out of the popup, with the taps and rewards a restless player or a late advert adds.
TEST_F(PopupLevelTest, TheRewardIsGrantedOnceAndDoubledOnlyForACompletedAdvert) {
  struct Case {
    const char* name;
    std::function<void()> play;
    float gold, gem;  // from 50 and 3, after a rise from 3 to 5 (70 gold, 7 gems)
  };
  const Case cases[] = {
      {"collect, tapped again and claimed", [this] { Tap(*popup->_exit); Tap(*popup->_exit); Tap(*popup->_claim); },
       120, 10},
      {"claim, advert completes",
       [this] {
         Tap(*popup->_claim);
         ASSERT_TRUE(reward);
         reward();
       },
       190, 17},
      {"claim twice, both adverts report their reward",
       [this] {
         Tap(*popup->_claim);
         std::function<void()> first = reward;
         Tap(*popup->_claim);
         first();
         reward();
       },
       190, 17},
      {"claim, advert closed early, then collect",
       [this] {
         Tap(*popup->_claim);
         reward = nullptr;
         EXPECT_TRUE(popup->CanInteract());
         Tap(*popup->_otherExit);
       },
       120, 10},
      {"collect, then a late reward", [this] { Tap(*popup->_claim); Tap(*popup->_exit); reward(); },
       120, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Scenes().UnloadAll();
    reward = nullptr;
    rewardPlacements.clear();
    Start(3, true);
    RiseBy(2);
    ASSERT_EQ(screens->Top(), popup);
    c.play();
    EXPECT_EQ(Gold(), c.gold);
    EXPECT_EQ(Gem(), c.gem);
    for (const std::string& placement : rewardPlacements) EXPECT_EQ(placement, "Buy Coin By Ads");
    RunFor(3.1);
    EXPECT_EQ(hud.GoldText->Text, DataManager::BalanceText(c.gold));
    EXPECT_EQ(screens->Top(), hud.Home);
  }
}

TEST_F(PopupLevelTest, ClosingAtLevelTwoAsksForARatingUnlessRated) {
  struct Case {
    int from;
    bool rated;
    bool asks;
  };
  for (const Case c : {Case{1, false, true}, Case{1, true, false}, Case{2, false, false}}) {
    SCOPED_TRACE("from level " + std::to_string(c.from) + (c.rated ? ", rated" : ""));
    engine.Scenes().UnloadAll();
    Start(c.from, c.rated);
    RunFor(6.0);  // past the data manager's own rating reminder, which this test leaves unlinked
    RiseBy(1);
    ASSERT_EQ(screens->Top(), popup);
    Tap(*popup->_exit);
    RunFor(3.1);
    EXPECT_EQ(screens->Top(), c.asks ? rating : hud.Home);
  }
}

// A screen opened over the popup at level 2 does not bring the rating request over itself (it
// used to push it from inside that screen's own push, again and again).
TEST_F(PopupLevelTest, AScreenOverThePopupAtLevelTwoIsNotCoveredByTheRatingRequest) {
  Start(1);
  RiseBy(1);
  ASSERT_EQ(screens->Top(), popup);
  screens->PushUIToStack(hud.Inventory->ID());
  EXPECT_EQ(screens->Top(), hud.Inventory);
  EXPECT_EQ(std::count(screens->Stack().begin(), screens->Stack().end(), rating), 0);
  screens->PopUIToStack();
  ASSERT_EQ(screens->Top(), popup);
  Tap(*popup->_exit);
  RunFor(3.1);
  EXPECT_EQ(screens->Top(), rating);
}

// The coins and gems appear around the middle of the popup and end on their HUD counters.
TEST_F(PopupLevelTest, CoinsAndGemsFlyToTheirCounters) {
  Start(3);
  RiseBy(1);
  Tap(*popup->_exit);
  for (GameObject* effect : {popup->_effectGold, popup->_effectGem}) {
    ASSERT_TRUE(effect->ActiveSelf());
    ASSERT_GT(effect->GetTransform().ChildCount(), 1);
  }
  auto first = [](GameObject* effect) { return effect->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>(); };
  const Vector2 centre = popup->GetGameObject().GetComponent<RectTransform>()->WorldPosition();
  RunFor(0.4);
  for (GameObject* effect : {popup->_effectGold, popup->_effectGem}) {
    EXPECT_NEAR(first(effect)->LocalScale.x, 1.0f, 0.05f);
    EXPECT_LE((first(effect)->WorldPosition() - centre).Magnitude(), CoinFlyEffect::Spread * 1.5f);
  }
  RunFor(1.0);  // 1.4 s: the first icons have arrived
  EXPECT_LE((first(popup->_effectGold)->WorldPosition() - popup->_goldPosition->WorldPosition()).Magnitude(), 1.0f);
  EXPECT_LE((first(popup->_effectGem)->WorldPosition() - popup->_gemPosition->WorldPosition()).Magnitude(), 1.0f);
  RunFor(0.5);
  EXPECT_NEAR(first(popup->_effectGold)->LocalScale.x, 0.0f, 0.01f);
}

// The record has the reward at once; the counters keep their old balance until the first coin
// (gem) lands, count up while the others land, and end on the balance's own text.
TEST_F(PopupLevelTest, TheCountersCountUpAsTheIconsLand) {
  Start(3);
  RiseBy(2);  // 70 gold and 7 gems, from 50 and 3
  Tap(*popup->_exit);
  EXPECT_EQ(Gold(), 120.0f);
  EXPECT_EQ(Gem(), 10.0f);
  EXPECT_EQ(hud.GoldText->Text, "50");
  EXPECT_EQ(hud.GemText->Text, "3");
  RunFor(CoinFlyEffect::LandingSeconds - 0.1f);
  EXPECT_EQ(hud.GoldText->Text, "50") << "no coin has landed yet";
  std::vector<float> shown;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    if (shown.empty() || shown.back() != hud.GoldCounter->Shown()) shown.push_back(hud.GoldCounter->Shown());
    EXPECT_EQ(hud.GoldText->Text, DataManager::BalanceText(hud.GoldCounter->Shown()));
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GE(shown.size(), 10u) << "counted, not jumped";
  EXPECT_EQ(hud.GoldText->Text, "120");
  EXPECT_EQ(hud.GemText->Text, "10");
  EXPECT_FALSE(hud.GoldCounter->Counting());
}

// Level rewards too large to add up in 32 bits are granted at the largest amount, not wrapped
// round to a negative one.
TEST_F(PopupLevelTest, HugeRewardsNeverMakeABalanceNegative) {
  for (LevelData::Level& level : catalogs.Levels.LevelDatas) level.GoldReward = level.GemReward = INT_MAX;
  Start(1);
  RiseBy(3);
  Tap(*popup->_claim);
  reward();
  EXPECT_GT(Gold(), 0.0f);
  EXPECT_GT(Gem(), 0.0f);
  EXPECT_EQ(popup->_textGold->Text, std::to_string(INT_MAX));
}

TEST_F(PopupLevelTest, TheFreeGemButtonGrantsFiveGemsPerCompletedAdvert) {
  Start(3);
  FreeGem& freeGem = BuildFreeGem(hud, nullptr);
  std::function<void()> granted;
  std::vector<std::string> placements;
  freeGem.ShowRewardVideo = [&](const std::string& placement, std::function<void()> done) {
    placements.push_back(placement);
    granted = std::move(done);
  };
  // The HUD stays in sight under the level-up popup, but out of reach.
  RiseBy(1);
  Tap(*freeGem._freegem);
  EXPECT_TRUE(placements.empty());
  Tap(*popup->_exit);
  RunFor(3.1);
  Tap(*freeGem._freegem);
  granted = nullptr;  // closed early
  EXPECT_EQ(Gem(), 6.0f);
  Tap(*freeGem._freegem);
  granted();
  Tap(*freeGem._freegem);
  granted();
  EXPECT_EQ(Gem(), 16.0f);  // 3, the level's 3, and twice 5
  EXPECT_EQ(hud.GemText->Text, "16");
  EXPECT_EQ(placements, std::vector<std::string>(3, "Free Gem"));
}

}  // namespace
}  // namespace Stonemere
