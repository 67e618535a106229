#pragma once
#include <functional>
#include <string>

#include "services/IAdsMediation.h"

namespace Stonemere {

// What a full-screen house advert asks of the screen.
struct HouseAdShow {
  AdFormat Format = AdFormat::Interstitial;
  float CloseAfterSeconds = 5.0f;  // the close button appears after this
  float RewardSeconds = 15.0f;     // a rewarded advert's countdown
};

// Where the house adverts are drawn: the game's interface implements it.
class IHouseAdDisplay {
 public:
  virtual ~IHouseAdDisplay() = default;
  // Covers the screen with an advert; false when there is nothing to draw on. `rewardEarned`
  // runs once when a rewarded advert's countdown completes (never when it is closed before),
  // `closed` once when the player closes the advert. Both run on the main thread.
  virtual bool ShowFullScreen(const HouseAdShow& show, std::function<void()> rewardEarned, std::function<void()> closed) = 0;
  virtual void SetBannerVisible(bool visible) = 0;
};

}  // namespace Stonemere
