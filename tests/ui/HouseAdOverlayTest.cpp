#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISprites.h"
#include "support/UITest.h"
#include "ui/HouseAdOverlay.h"

namespace Stonemere {
namespace {

class HouseAdOverlayTest : public Testing::UITest {
 protected:
  HouseAdOverlay& Make() {
    Canvas& canvas = UIFactory::CreateCanvas(scene(), "Adverts", 200);
    return canvas.GetGameObject().AddComponent<HouseAdOverlay>();
  }
};

// The close button waits its delay; the reward comes once when the countdown ends, and never
// to an advert closed before that.
TEST_F(HouseAdOverlayTest, RewardedCountdownGrantsOnceAndNotWhenClosedEarly) {
  HouseAdOverlay& overlay = Make();
  for (const bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    int earned = 0, closed = 0;
    ASSERT_TRUE(overlay.ShowFullScreen({AdFormat::Rewarded, 3.0f, 6.0f}, [&] { ++earned; }, [&] { ++closed; }));
    EXPECT_FALSE(overlay.ShowFullScreen({}, [] {}, [] {})) << "one advert at a time";
    RunFor(2.5);
    EXPECT_FALSE(overlay.CloseButtonShowing());
    RunFor(1.0);
    EXPECT_TRUE(overlay.CloseButtonShowing());
    if (watched) RunFor(4.0);
    EXPECT_EQ(earned, watched ? 1 : 0);
    overlay.Close();
    overlay.Close();
    RunFor(10.0);
    EXPECT_EQ(earned, watched ? 1 : 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(overlay.FullScreenShowing());
  }
}

TEST_F(HouseAdOverlayTest, AnInterstitialNeverGrantsAReward) {
  HouseAdOverlay& overlay = Make();
  int earned = 0;
  ASSERT_TRUE(overlay.ShowFullScreen({AdFormat::Interstitial, 1.0f, 2.0f}, [&] { ++earned; }, [] {}));
  RunFor(5.0);
  overlay.Close();
  EXPECT_EQ(earned, 0);
}

// The card shows the building's icon rendered at run time, which the interface runtime's pictures
// hold beside the fixed set; the plain picture only when the renderer has none.
TEST_F(HouseAdOverlayTest, TheCardShowsTheBuildingsRenderedIcon) {
  static const Sprite wellIcon{};
  runtime.Sprites().SetExtraSource([](std::string_view name) { return name == "icon_well" ? &wellIcon : nullptr; });
  HouseAdOverlay& overlay = Make();
  overlay.Creatives = {{"icon_well", "Well"}, {"icon_missing", "Tower"}};
  for (const Sprite* expected : {&wellIcon, UISprites::Get("gem")}) {
    ASSERT_TRUE(overlay.ShowFullScreen({AdFormat::Interstitial, 1.0f, 2.0f}, [] {}, [] {}));
    EXPECT_EQ(overlay.PictureShown(), expected);
    overlay.Close();
  }
  runtime.Sprites().SetExtraSource({});
}

}  // namespace
}  // namespace Stonemere
