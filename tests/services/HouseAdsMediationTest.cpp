/*
 * Drives the built-in ads mediation through its whole cycle of initialize, load, deliver and show,
 * with time passed in as plain numbers. Requests only queue an outcome; events and state changes
 * come out of DeliverNotifications, so every step here is followed by a delivery.
 */
#include <gtest/gtest.h>

#include "services/HouseAdsMediation.h"

namespace Stonemere {
namespace {

// Loads one unit `count` times and lists which filled.
std::vector<bool> Fills(AdsSettings::HouseAds house, int count) {
  // With no load time, each outcome is due at the very next delivery, so one round yields one
  // entry.
  house.LoadSeconds = 0.0f;
  HouseAdsMediation ads(house, nullptr);
  std::vector<bool> fills;
  ads.Loaded.Add([&](AdFormat, const AdInfo&) { fills.push_back(true); });
  ads.LoadFailed.Add([&](AdFormat, const std::string&, int) { fills.push_back(false); });
  ads.SetSdkKey("key");
  ads.Initialize();
  double now = 0.0;
  ads.DeliverNotifications(now);
  for (int i = 0; i < count; ++i) {
    ads.LoadAd(AdFormat::Interstitial, "unit");
    ads.DeliverNotifications(now += 1.0);
    // A filled ad is shown before the next round so that the unit is free to load again; the
    // delivery after it lets the showing run its course.
    if (ads.IsAdReady(AdFormat::Interstitial, "unit")) ads.ShowAd(AdFormat::Interstitial, "unit", "p");
    ads.DeliverNotifications(now += 1.0);
  }
  return fills;
}

TEST(HouseAdsMediationTest, LoadsFillByTheSeededRateOrAllFailBySwitch) {
  AdsSettings::HouseAds house;
  house.FillRate = 0.5;
  house.Seed = 3;
  const std::vector<bool> first = Fills(house, 40);
  ASSERT_EQ(first.size(), 40u);
  EXPECT_EQ(Fills(house, 40), first) << "the same seed repeats the same fills";
  const long filled = std::count(first.begin(), first.end(), true);
  // About 20 of 40 loads should fill at a rate of 0.5. The bounds accept 9 to 31, wide enough for
  // any reasonable seed but not for a rate that is ignored.
  EXPECT_GT(filled, 8);
  EXPECT_LT(filled, 32);
  house.FailEveryLoad = true;
  EXPECT_EQ(Fills(house, 10), std::vector<bool>(10, false));
  house.FailEveryLoad = false;
  house.FillRate = 1.0;
  EXPECT_EQ(Fills(house, 10), std::vector<bool>(10, true));
}

TEST(HouseAdsMediationTest, OutcomesWaitForTheLoadTimeAndForDelivery) {
  AdsSettings::HouseAds house;
  house.LoadSeconds = 1.5f;
  HouseAdsMediation ads(house, nullptr);
  int loaded = 0;
  ads.Loaded.Add([&](AdFormat, const AdInfo&) { ++loaded; });
  ads.SetSdkKey("key");
  ads.Initialize();
  EXPECT_FALSE(ads.IsInitialized()) << "nothing is raised outside delivery";
  ads.DeliverNotifications(10.0);
  ASSERT_TRUE(ads.IsInitialized());
  // LoadAd is given no time, so the wait counts from the last delivery at 10.0. The ad is due at
  // 11.5: nothing comes at 11.0, and a delivery at exactly 11.5 is enough.
  ads.LoadAd(AdFormat::Rewarded, "unit");
  ads.DeliverNotifications(11.0);
  EXPECT_EQ(loaded, 0);
  ads.DeliverNotifications(11.5);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ads.IsAdReady(AdFormat::Rewarded, "unit"));
}

}  // namespace
}  // namespace Stonemere
