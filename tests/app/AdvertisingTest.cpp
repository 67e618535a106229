#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Advertising.h"
#include "platform/engine/GameObject.h"
#include "services/AdManager.h"
#include "support/UITest.h"
#include "ui/HouseAdOverlay.h"

namespace Stonemere {
namespace {

class AdvertisingTest : public Testing::UITest {
 protected:
  // The shipped settings fill most loads; a few seconds always bring an interstitial.
  void WaitForInterstitial(AdManager& ads) {
    for (int i = 0; i < 60 * 30 && !ads.IsAdReady(AdFormat::Interstitial); ++i) Step();
    ASSERT_TRUE(ads.IsAdReady(AdFormat::Interstitial));
  }
  HouseAdOverlay& Overlay() {
    GameObject* object = engine.Scenes().PersistentScene().Find("HouseAdverts");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<HouseAdOverlay>();
  }
};

// A screen that went with its scene while its advert was up is not called back; one that is
// still there is, once.
TEST_F(AdvertisingTest, AScreenIsCalledBackAfterItsAdvertOnlyWhileItIsThere) {
  AdManager& ads = BuildAdvertising(engine);
  for (const bool screenStays : {true, false}) {
    SCOPED_TRACE(screenStays ? "screen stays" : "screen gone");
    WaitForInterstitial(ads);
    ads.doneAdsInterval = true;
    int opened = 0;
    auto request = ScreenAdRequest(ads);
    request("Open Inventory", [&] { ++opened; });
    Step(2);
    ASSERT_TRUE(Overlay().FullScreenShowing());
    if (!screenStays) request = nullptr;
    RunFor(6.0);
    Overlay().Close();
    Step(2);
    EXPECT_EQ(opened, screenStays ? 1 : 0);
  }
}

// A rewarded advert pays the screen that asked only when it was watched to its reward and the
// screen is still there.
TEST_F(AdvertisingTest, AScreenIsRewardedOnlyForAWatchedAdvertWhileItIsThere) {
  AdManager& ads = BuildAdvertising(engine);
  struct Case {
    const char* name;
    bool screenStays;
    double watchedSeconds;
    int rewards;
  };
  for (const Case c : {Case{"watched", true, 16.0, 1}, Case{"watched, screen gone", false, 16.0, 0},
                       Case{"closed early", true, 6.0, 0}}) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 60 * 30 && !ads.IsAdReady(AdFormat::Rewarded); ++i) Step();
    ASSERT_TRUE(ads.IsAdReady(AdFormat::Rewarded));
    int rewarded = 0;
    auto request = ScreenRewardRequest(ads);
    request("Free Gem", [&] { ++rewarded; });
    Step(2);
    ASSERT_TRUE(Overlay().FullScreenShowing());
    if (!c.screenStays) request = nullptr;
    RunFor(c.watchedSeconds);
    Overlay().Close();
    Step(2);
    EXPECT_EQ(rewarded, c.rewards);
  }
}

}  // namespace
}  // namespace Stonemere
