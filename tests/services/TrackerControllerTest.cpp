/*
 * Checks the path of an analytics event from the static calls in AppEventTracker and Tracker,
 * through the one active TrackerController, to a fake sender that keeps what it receives. Record
 * events pass only once the sender has answered that it is ready, which takes a frame, so tests
 * add a tracker and call Step before they expect any. The cases cover the exact parameters sent,
 * the wait for readiness, a sender that fails, and a second tracker or a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/AppEventTracker.h"
#include "services/FakeAnalyticsSender.h"
#include "services/Feature_AD_STATUS.h"
#include "services/Tracker.h"
#include "services/USER_PROPERTIES.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

using namespace Analytics;
using Params = std::vector<std::pair<std::string, std::string>>;

class TrackerControllerTest : public Testing::EngineTest {
 protected:
  // Builds the tracker on an inactive object, so that its senders and user id are in place before
  // activation. The tracker keeps a plain pointer to the sender and does not own it.
  TrackerController& AddTracker(Testing::FakeAnalyticsSender& sender, const char* name = "Tracker") {
    GameObject& object = Create(name);
    object.SetActive(false);
    TrackerController& tracker = object.AddComponent<TrackerController>();
    tracker.Senders = {&sender};
    tracker.UserId = "device-1";
    object.SetActive(true);
    return tracker;
  }
  Testing::FakeAnalyticsSender sender;
};

TEST_F(TrackerControllerTest, EachSenderFunctionSendsItsEventWithTheParametersThatHaveAText) {
  AddTracker(sender);
  Step();
  // One frame is enough for the fake's answer; without it the record events below would be dropped
  // and every case would fail.
  ASSERT_TRUE(TrackerController::Instance()->AnalyticsIsReady());
  using B = Feature_BUILDING_SYSTEM;
  using S = Feature_SHOP;
  // Parameters are compared as an ordered list of pairs, so a case fixes the order as well as the
  // names and texts. The order is the record's own, not that of the call's arguments.
  const struct {
    std::function<void()> Call;
    std::string Name;
    Params Parameters;
  } cases[] = {
      {[] { AppEventTracker::PushLevelDropUser("2"); }, "level_status", {{"action_name", "_level_up"}, {"level", "2"}}},
      // An empty building name is sent empty; the tab's type travels as its member name.
      {[] {
         AppEventTracker::PushActionUserInShopBuilding("", B::TYPE_BUILDING::_city, B::ACTION_TYPE::_action,
                                                       B::ACTION_NAME::_select_type_building);
       },
       "building_system",
       {{"name_building", ""}, {"type_building", "_city"}, {"action_type", "_action"}, {"action_name", "_select_type_building"}}},
      // A card on tab 0: no type at all.
      {[] {
         AppEventTracker::PushActionUserInShopBuilding("Castle", B::TYPE_BUILDING::NONE, B::ACTION_TYPE::_action,
                                                       B::ACTION_NAME::_select_building);
       },
       "building_system",
       {{"name_building", "Castle"}, {"action_type", "_action"}, {"action_name", "_select_building"}}},
      // The shop's ACTION_TYPE numbers differ from the building one's: 2 is _action here.
      {[] {
         // FROM::NONE drops the "from" parameter altogether, while the empty product id is still
         // sent as an empty text.
         AppEventTracker::PushToggleShopCoin("", S::TYPE_SHOP::_coin, S::ACTION_TYPE(2), S::ACTION_NAME::_show_more_offer,
                                             FROM::NONE);
       },
       "shop",
       {{"type_shop", "_coin"}, {"action_type", "_action"}, {"action_name", "_show_more_offer"}, {"product_id", ""}}},
      {[] {
         // The product id is the first argument but the last parameter, and "from" appears because
         // it has a value here.
         AppEventTracker::PushActionUserInShopCoin("500", S::TYPE_SHOP::_gem, S::ACTION_TYPE::_action,
                                                   S::ACTION_NAME::_purchase, FROM::_level_up);
       },
       "shop",
       {{"type_shop", "_gem"},
        {"action_type", "_action"},
        {"action_name", "_purchase"},
        {"from", "_level_up"},
        {"product_id", "500"}}},
      {[] {
         AppEventTracker::PushActionPopup("Open building shop", "_buttonBuildingShop", Feature_FORCE_POPUP::ACTION_NAME::_open);
       },
       "force_popup",
       {{"pop_up_name", "Open building shop"}, {"action_name", "_open"}, {"button_name", "_buttonBuildingShop"}}},
      {[] { AppEventTracker::PushActionTutorial("Swipe screen", "0", "0", Feature_TUTORIAL::ACTION_NAME::_finish); },
       "tutorial",
       {{"action_name", "_finish"}, {"tutorial_name", "Swipe screen"}, {"step_order", "0"}, {"step_name", "0"}}},
      // The adverts fill their record themselves; an internet status of NONE is left out.
      {[] {
         Feature_AD_STATUS record;
         record.status_Ad_position = "level_up";
         record.action_name = Feature_AD_STATUS::ACTION_NAME::_force_ads;
         record.status_result = Feature_AD_STATUS::STATUS_RESULT::_succeed;
         Tracker::LogEvent(record);
       },
       "ad_status",
       {{"status_Ad_position", "level_up"}, {"action_name", "_force_ads"}, {"status_result", "_succeed"}}},
      {[] { Tracker::LogEventML(ML_EVENT_TYPE::rewardads_2_d0); }, "rewardads_2_d0", {}},
      {[] { Tracker::LogEventML(ML_EVENT_TYPE::level_complete_10); }, "level_complete_10", {}},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the count of one below also shows that a call does not send its
    // event twice.
    sender.Events.clear();
    c.Call();
    // Stops the test here when nothing arrived, because the next lines read Events[0].
    ASSERT_EQ(sender.Events.size(), 1u) << c.Name;
    EXPECT_EQ(sender.Events[0].Type, AnalyticsEvent::Kind::Event);
    EXPECT_EQ(sender.Events[0].Name, c.Name);
    EXPECT_EQ(sender.Events[0].Parameters, c.Parameters) << c.Name;
    EXPECT_EQ(sender.Events[0].UserId, "device-1");
  }
}

TEST_F(TrackerControllerTest, AStringParameterNeverSetIsLeftOutAndOneReadingNONEToo) {
  AddTracker(sender);
  Step();
  Feature_FORCE_POPUP record;
  // The text "NONE" counts as no value, just like button_name, which is not set at all; only
  // action_name remains. An empty text is different and does get sent, as the building case above
  // shows.
  record.pop_up_name = "NONE";
  record.action_name = Feature_FORCE_POPUP::ACTION_NAME::_close;
  Tracker::LogEvent(record);
  ASSERT_EQ(sender.Events.size(), 1u);
  EXPECT_EQ(sender.Events[0].Parameters, (Params{{"action_name", "_close"}}));
}

TEST_F(TrackerControllerTest, RecordEventsWaitForTheReadinessAnswerWhichMayComeFromAnotherThread) {
  Testing::FakeAnalyticsSender threaded(0, true);
  AddTracker(threaded);
  AppEventTracker::PushLevelDropUser("1");  // before the first frame: not asked yet
  EXPECT_TRUE(threaded.Events.empty());
  // The adverts' revenue events do not wait.
  Tracker::SendEvent("paid_ad_impression", {{"currency", "usd"}, {"value", "0.004"}});
  ASSERT_EQ(threaded.Events.size(), 1u);
  EXPECT_EQ(threaded.Events[0].Parameters, (Params{{"currency", "usd"}, {"value", "0.004"}}));
  // Leaves the list empty, so the count after the answer would show it if the early level "1"
  // event had been held back and sent late. It is dropped, not queued: only level "2" arrives.
  threaded.Events.clear();
  Step();
  // The answer comes from another thread, so the frame alone does not guarantee it; without this
  // wait the next push could be dropped.
  threaded.WaitForAnswer();
  AppEventTracker::PushLevelDropUser("2");
  ASSERT_EQ(threaded.Events.size(), 1u);
  // The level is the last parameter of level_status, after action_name.
  EXPECT_EQ(threaded.Events[0].Parameters.back().second, "2");
}

TEST_F(TrackerControllerTest, ASenderThatCannotDeliverIsLoggedOnceAndKeepsRecordEventsOffForTheRun) {
  LogCapture log;
  // The 3 is the status that the sender answers with, and it reappears in the error text below.
  Testing::FakeAnalyticsSender failing(3);
  TrackerController& tracker = AddTracker(failing);
  tracker.Senders.push_back(&sender);  // a working one beside it does not turn them on
  // Several frames, so that a message repeated each frame would push the counts below past one.
  Step(5);
  EXPECT_FALSE(tracker.AnalyticsIsReady());
  AppEventTracker::PushLevelDropUser("4");
  // User properties go through the same gate as record events, so the failing sender must stay
  // empty after this call too.
  Tracker::SetUserProperties(USER_PROPERTIES{});
  EXPECT_TRUE(failing.Events.empty());
  EXPECT_EQ(log.Count(LogLevel::Error, "Analytics dependencies are not available (status 3); no analytics events are "
                                       "sent this run"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Info, "google rc failed"), 1);
}

TEST_F(TrackerControllerTest, OneTrackerServesTheRunAndSurvivesSceneLoads) {
  TrackerController& first = AddTracker(sender, "First");
  Testing::FakeAnalyticsSender other;
  // The second tracker has its own sender, so an event that went to the wrong tracker would show
  // up in other.
  AddTracker(other, "Second");
  Step();
  EXPECT_EQ(TrackerController::Instance(), &first);
  // The new scene is built empty, so a tracker found after the load can only be the one carried
  // over.
  engine.Scenes().Register("Next", [](Scene&) {});
  engine.Scenes().LoadScene("Next");
  Step(2);
  ASSERT_EQ(TrackerController::Instance(), &first);
  AppEventTracker::PushLevelDropUser("5");
  EXPECT_EQ(sender.Events.size(), 1u);
  EXPECT_TRUE(other.Events.empty());
}

}  // namespace
}  // namespace Stonemere
