#include "app/AdvertPreview.h"

#include "platform/engine/Log.h"
#include "services/AdManager.h"

namespace Stonemere {

void AdvertPreview::Update() {
  if (!Ads || _shown) return;
  if (Kind == "banner") {
    // The banner is made a little after start; showing it before then does nothing.
    Ads->ShowBanner();
    return;
  }
  const bool rewarded = Kind == "rewarded";
  if (!Ads->IsAdReady(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial)) return;
  _shown = true;
  if (rewarded)
    Ads->ShowRewardVideo([] { Log::Info("Preview advert: reward granted"); }, "Preview");
  else
    Ads->ShowAdUnit([] { Log::Info("Preview advert: closed"); }, "Preview", true);
}

}  // namespace Stonemere
