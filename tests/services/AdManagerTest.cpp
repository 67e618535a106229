/*
 * Drives the advert manager through whole requests, from a screen's call to its completion, the
 * sound volume, the analytics events and the stored revenue. The house adverts service passes each
 * full-screen advert to a recording display, and the test calls the callbacks kept there to play
 * the part of the user. Make wires the fixture's device, preferences, sender and display into a
 * new manager. Step and RunFor then move the game through initialization, first loads, retries and
 * intervals, so a test that needs a loaded advert has to call PastFirstLoads first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/Preferences.h"
#include "services/AdManager.h"
#include "services/FakeAnalyticsSender.h"
#include "services/HouseAdsMediation.h"
#include "services/IHouseAdDisplay.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

// Stands for the interface: keeps what the advert on screen would call.
class RecordingDisplay : public IHouseAdDisplay {
 public:
  bool Available = true;
  int Shown = 0;
  HouseAdShow Last;
  std::function<void()> RewardEarned, Closed;
  bool Banner = false;

  bool ShowFullScreen(const HouseAdShow& show, std::function<void()> rewardEarned, std::function<void()> closed) override {
    // A refusal keeps neither callback, so nothing can later report this advert as closed; the
    // caller has to finish the request on the false result alone.
    if (!Available) return false;
    ++Shown;
    Last = show;
    // Kept instead of called, so the advert counts as on screen until the test calls Closed, with
    // or without RewardEarned before it.
    RewardEarned = std::move(rewardEarned);
    Closed = std::move(closed);
    return true;
  }
  void SetBannerVisible(bool visible) override { Banner = visible; }
};

class OnlineDevice : public DeviceServices {
 public:
  std::vector<std::string> Messages;
  void ShowMessage(const std::string& message) override { Messages.push_back(message); }
  bool OpenUrl(const std::string&) override { return false; }
  // Always online, which is why the status events expected below carry "_yes" even when no advert
  // is ready.
  bool CheckInternet() override { return true; }
  std::string DeviceUniqueIdentifier() override { return "device"; }
  std::string ApplicationIdentifier() override { return "com.example.game"; }
};

using Parameters = std::vector<std::pair<std::string, std::string>>;

class AdManagerTest : public Testing::EngineTest {
 protected:
  // Loading takes no time here, so the waits the tests see are the manager's own.
  static AdsSettings::HouseAds InstantHouseAds() {
    AdsSettings::HouseAds house;
    house.LoadSeconds = 0.0f;
    return house;
  }

  AdManager& Make(AdsSettings::HouseAds house = InstantHouseAds(), bool withDisplay = true) {
    engine.Services().Prefs = &prefs;
    engine.Services().Device = &device;
    GameObject& trackerObject = Create("Tracker");
    // The object is inactive while the tracker is added, so its Senders are set before it becomes
    // active.
    trackerObject.SetActive(false);
    trackerObject.AddComponent<Analytics::TrackerController>().Senders = {&sender};
    trackerObject.SetActive(true);
    settings.SdkKey = std::string(AdsSettings::SdkKeyLength, 'k');
    settings.InterstitialAdUnitId = "00000000000000a1";
    settings.RewardedAdUnitId = "00000000000000b2";
    settings.BannerAdUnitId = "00000000000000c3";
    AdManager& ads = Create("AdManager").AddComponent<AdManager>();
    // The manager takes ownership of the service, while the display stays a member of the fixture
    // and is only pointed to.
    ads.Use(std::make_unique<HouseAdsMediation>(house, withDisplay ? &display : nullptr), settings);
    ads.ReportAttributionRevenue = [this](const AdRevenueReport& report) { attributions.push_back(report); };
    return ads;
  }
  // Past start-up: the service is initialized and the first loads (1 s after) are done.
  void PastFirstLoads() { RunFor(1.2); }
  std::vector<Parameters> Sent(const std::string& name) const {
    std::vector<Parameters> found;
    for (const Analytics::AnalyticsEvent& e : sender.Events)
      if (e.Name == name) found.push_back(e.Parameters);
    return found;
  }
  int EventCount(const std::string& name) const { return int(Sent(name).size()); }
  // Counts the events that hold both pairs, wherever they stand in the parameter list; one event
  // adds at most 1.
  int StatusCount(const std::string& action, const std::string& result) const {
    int n = 0;
    for (const Parameters& p : Sent("ad_status"))
      n += std::find(p.begin(), p.end(), std::pair<std::string, std::string>{"action_name", action}) != p.end() &&
           std::find(p.begin(), p.end(), std::pair<std::string, std::string>{"status_result", result}) != p.end();
    return n;
  }

  void TearDown() override {
    EngineTest::TearDown();
    // The remote values are shared by the whole process, so an interval or threshold set in one
    // test would otherwise carry over into the next.
    RemoteConfigControl::RestoreDefaults();
  }

  AdsSettings settings;
  RecordingDisplay display;
  OnlineDevice device;
  Preferences prefs;
  Testing::FakeAnalyticsSender sender;
  std::vector<AdRevenueReport> attributions;
};

TEST(AdManagerRetryTest, DelaysDoubleFromTwoSecondsUpToSixtyFour) {
  // The delay is 2 to the power of the attempt: attempt 5 gives 32 and attempt 6 gives 64. Attempt
  // 7 would give 128 and stays at 64. Attempt 40 checks that the cap also holds where the plain
  // power no longer fits 32 bits.
  const std::vector<std::pair<int, float>> cases{{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
  for (const auto& [attempts, seconds] : cases) EXPECT_EQ(AdManager::RetryDelaySeconds(attempts), seconds) << attempts;
}

TEST_F(AdManagerTest, FailedInterstitialLoadsRetryAfterTwoFourEightSixteenAndThirtyTwoSeconds) {
  AdsSettings::HouseAds house = InstantHouseAds();
  house.FailEveryLoad = true;
  AdManager& ads = Make(house);
  std::vector<double> failures;
  Step();  // initialized
  ads.Mediation()->LoadFailed.Add([&](AdFormat format, const std::string&, int) {
    // Every load fails, the rewarded ones included, so other formats are left out to keep the gaps
    // those of one retry chain.
    if (format == AdFormat::Interstitial) failures.push_back(Time::UnscaledTimeSinceStart());
  });
  // The first load comes after 1 s, the five waits add up to 62 s and 1 s is slack. That gives six
  // failures, and so five gaps to measure.
  RunFor(1.0 + 2 + 4 + 8 + 16 + 32 + 1.0, 0.05);
  ASSERT_GE(failures.size(), 6u);
  const double expected[] = {2, 4, 8, 16, 32};
  // The game moves in steps of 0.05 s, so a retry can only land on a step; the tolerance of 0.11
  // allows for about two of them.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(failures[std::size_t(i + 1)] - failures[std::size_t(i)], expected[i], 0.11) << i;
  // No load succeeds in this test, so the attempt counter has to match the number of failures.
  EXPECT_EQ(ads.interstitialRetryAttempt, int(failures.size()));
}

// However a request ends, the screen's completion runs exactly once.
TEST_F(AdManagerTest, InterstitialCompletionRunsOnceOnEveryPath) {
  struct Case {
    const char* Name;
    bool ShowAds;
    int FullAds;
    bool DisplayAvailable;
    bool CloseAdvert;
    std::string Logged;
  };
  const Case cases[] = {
      {"shown and closed", true, 1, true, true, "Interstitial dismissed - end pause game"},
      {"display fails", true, 1, false, false, "Interstitial failed to display with error code: " + std::to_string(HouseAdsMediation::NoDisplayErrorCode)},
      {"adverts off", false, 1, true, false, "miss time"},
      {"interstitials off", true, 0, true, false, "fullads_enable_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture lives through all the cases, so the manager of the previous case has to go
    // before Make creates another.
    engine.Scenes().UnloadAll();
    LogCapture log;
    display = RecordingDisplay{};
    display.Available = c.DisplayAvailable;
    RemoteConfigControl::fullads_enable = c.FullAds;
    AdManager& ads = Make();
    PastFirstLoads();
    // Switched only after the first loads, so in the "adverts off" case an advert is ready and the
    // switch alone is what holds it back.
    ads.ShowAds = c.ShowAds;
    int done = 0;
    ads.ShowAdUnit([&] { ++done; }, "Open Inventory", false);
    Step(3);
    if (c.CloseAdvert) {
      EXPECT_EQ(done, 0) << "the screen waits while the advert is on screen";
      ASSERT_TRUE(display.Closed);
      // Only the first case needs the user to close something. In the others the request has to
      // complete without any call from the display.
      display.Closed();
    }
    // The extra two seconds would reveal a second, late completion, which a check straight after
    // closing would miss.
    RunFor(2.0);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.Logged));
  }
}

TEST_F(AdManagerTest, NoInterstitialWithinTheIntervalAfterOneClosedButAfterAMissedOne) {
  RemoteConfigControl::interstitialAds_Interval = 30;
  AdManager& ads = Make();
  Step();
  // Nothing loaded yet: the screen opens at once and the failure is reported; no interval starts.
  int done = 0;
  ads.ShowAdUnit([&] { ++done; }, "Open Coin Shop", false);
  // Checked without a step in between: with no advert loaded, the completion runs inside the call
  // itself.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Sent("ad_status"), (std::vector<Parameters>{{{"status_Ad_position", "Open Coin Shop"},
                                                          {"status_internet", "_yes"},
                                                          {"action_name", "_force_ads"},
                                                          {"status_result", "_fail"}}}));
  EXPECT_TRUE(ads.doneAdsInterval);
  PastFirstLoads();
  ads.ShowAdUnit([&] { ++done; }, "Open Coin Shop", false);
  Step();
  ASSERT_EQ(display.Shown, 1);
  // Closing starts the 30 s interval, unlike the missed request above, which left the gate open.
  display.Closed();
  Step();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(engine.Audio().Mixer().MasterVolume(), 1.0f);
  RunFor(2.0);  // the next one has loaded
  LogCapture log;
  ads.ShowAdUnit([&] { ++done; }, "Pause", false);
  // About 2 s into the interval an advert is loaded but not shown; the screen gets its completion
  // at once.
  EXPECT_EQ(done, 3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "miss time"));
  // With the 2 s already run, this makes 31 s since the advert closed, just past the interval.
  RunFor(29.0);
  ads.ShowAdUnit([&] { ++done; }, "Pause", false);
  EXPECT_EQ(display.Shown, 2);
  // Still 3, because the second advert is on screen and has not been closed.
  EXPECT_EQ(done, 3);
}

// A newer interval wait must not be cut short by an older one ending.
TEST_F(AdManagerTest, TheLatestIntervalDecidesWhenTheGateOpens) {
  RemoteConfigControl::interstitialAds_Interval = 30;
  AdManager& ads = Make();
  Step();
  ads.SetAdsInterval();
  RunFor(20.0);
  ads.SetAdsInterval();
  RunFor(11.0);
  EXPECT_FALSE(ads.doneAdsInterval) << "31 s after the first wait, 11 s after the second";
  // Now 31 s after the second wait, so the gate opens on that one.
  RunFor(20.0);
  EXPECT_TRUE(ads.doneAdsInterval);
}

TEST_F(AdManagerTest, RewardIsGrantedOnceWhenTheCountdownCompletesAndNeverWhenClosedEarly) {
  for (const bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched to the end" : "closed early");
    engine.Scenes().UnloadAll();
    display = RecordingDisplay{};
    // The sender is shared by both rounds; events left from the first would be counted in the
    // second.
    sender.Events.clear();
    AdManager& ads = Make();
    PastFirstLoads();
    int granted = 0;
    ads.ShowRewardVideo([&] { ++granted; }, "Free Gem");
    Step();
    ASSERT_EQ(display.Shown, 1);
    EXPECT_EQ(display.Last.Format, AdFormat::Rewarded);
    EXPECT_EQ(engine.Audio().Mixer().MasterVolume(), 0.0f) << "muted while it plays";
    if (watched) display.RewardEarned();
    // Closed is called in both rounds, so whether RewardEarned came before it is the only thing
    // that decides the grant.
    display.Closed();
    RunFor(1.0);
    EXPECT_EQ(granted, watched ? 1 : 0);
    EXPECT_EQ(StatusCount("_ads_reward", "_succeed"), watched ? 2 : 0);
    EXPECT_EQ(engine.Audio().Mixer().MasterVolume(), 1.0f);
    // A video watched to the end starts the interval between interstitials; one closed early
    // leaves the gate open.
    EXPECT_EQ(ads.doneAdsInterval, !watched);
  }
}

TEST_F(AdManagerTest, RewardedVideoNotReadyShowsTheMessageAndGrantsNothing) {
  AdManager& ads = Make();
  // One step initializes the service, but the first loads come a second later, so no rewarded
  // video is ready for the request.
  Step();
  int granted = 0;
  ads.ShowRewardVideo([&] { ++granted; }, "Refill Block");
  RunFor(1.0);
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(device.Messages, std::vector<std::string>{"No internet connection!"});
  EXPECT_EQ(Sent("ad_status"), (std::vector<Parameters>{{{"status_Ad_position", "Refill Block"},
                                                          {"status_internet", "_yes"},
                                                          {"action_name", "_ads_reward"},
                                                          {"status_result", "_fail"}}}));
}

TEST_F(AdManagerTest, ImpressionsAddUpToTheThresholdAndAdMobSkipsTheAdImpressionEvent) {
  RemoteConfigControl::taichi_Threshold = 0.01f;
  AdManager& ads = Make();
  Step();
  AdInfo info{"00000000000000a1", "INTER", "House Ads", "Pause", 0.004};
  // Three payments of 0.004 are added up: 0.004 and 0.008 stay under the threshold of 0.01. The
  // third makes 0.012, which is sent as one event, and the cache goes back to 0.
  const float expectedCache[] = {0.004f, 0.008f, 0.0f};
  for (float cache : expectedCache) {
    ads.Mediation()->RevenuePaid.Invoke(AdFormat::Interstitial, info);
    // The default of -1 tells a cache that was reset to 0 from one that was never written.
    EXPECT_NEAR(prefs.GetFloat("TaichiTroasCache", -1.0f), cache, 1e-6);
  }
  ASSERT_EQ(EventCount("ad_revenue_with_threshold"), 1);
  EXPECT_EQ(Sent("ad_revenue_with_threshold")[0], (Parameters{{"currency", "usd"}, {"value", "0.012"}}));
  EXPECT_EQ(Sent("paid_ad_impression")[0], (Parameters{{"ad_platform", "Applovin"},
                                                       {"ad_unit", "00000000000000a1"},
                                                       {"ad_format", "INTER"},
                                                       {"ad_network", "House Ads"},
                                                       {"currency", "usd"},
                                                       {"value", "0.004"}}));
  // The running total is separate from the cache and is not reset when the threshold is passed.
  EXPECT_NEAR(prefs.GetFloat("Total_Revenue"), 0.012f, 1e-6);
  EXPECT_EQ(EventCount("paid_ad_impression"), 3);
  EXPECT_EQ(EventCount("ad_impression"), 3);
  ASSERT_EQ(attributions.size(), 3u);
  EXPECT_EQ(attributions[0].Placement, "Pause");
  // The attribution report carries the currency in capitals, while the analytics events above use
  // "usd".
  EXPECT_EQ(attributions[0].Currency, "USD");

  info.NetworkName = "AdMob";
  ads.Mediation()->RevenuePaid.Invoke(AdFormat::Banner, info);
  EXPECT_EQ(EventCount("paid_ad_impression"), 4);
  EXPECT_EQ(EventCount("ad_impression"), 3);
}

TEST_F(AdManagerTest, ReturningAfterOurAdvertAsksForNoInterstitialButAfterABannerClickItDoes) {
  AdManager& ads = Make();
  PastFirstLoads();
  ads.ShowRewardVideo([] {}, "Free Gem");
  Step();
  display.Closed();
  Step();
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  // The placement is recorded when an interstitial is asked for, so an empty one shows that the
  // return led to no request.
  EXPECT_EQ(ads.forceAdsPosition, "") << "no interstitial was asked for";
  EXPECT_FALSE(ads.isAdsShowing);

  // Set by hand as if an advert of ours were showing, which alone would hold the request back; the
  // banner click has to cancel that.
  ads.isAdsShowing = true;
  ads.Mediation()->Clicked.Invoke(AdFormat::Banner, AdInfo{});
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(ads.forceAdsPosition, AdManager::PausePlacement);
}

TEST_F(AdManagerTest, BannerIsMadeTwoSecondsAfterStartOnlyWhenAllowedThen) {
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "adverts on" : "adverts off at two seconds");
    engine.Scenes().UnloadAll();
    display = RecordingDisplay{};
    AdManager& ads = Make();
    ads.ShowAds = allowed;
    Step();
    RunFor(2.2);
    // Allowed again in both rounds, so the only difference left is what ShowAds was at two
    // seconds. Without a banner made then, ShowBanner has nothing to show.
    ads.ShowAds = true;
    ads.ShowBanner();
    Step();
    EXPECT_EQ(display.Banner, allowed);
    ads.HideBanner();
    EXPECT_FALSE(display.Banner);
  }
}

}  // namespace
}  // namespace Stonemere
