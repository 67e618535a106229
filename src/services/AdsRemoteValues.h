#pragma once

namespace Stonemere {

// The remote switches the adverts read, at the moment they need them.
struct AdsRemoteValues {
  int FullAdsEnable = 1;
  int BannerEnable = 1;
  int InterstitialAdsInterval = 30;
  float TaichiThreshold = 0.01f;
};

}  // namespace Stonemere
