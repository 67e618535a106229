#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/Singleton.h"
#include "platform/engine/Sequence.h"
#include "services/AdRevenueReport.h"
#include "services/AdsSettings.h"
#include "services/Feature_AD_STATUS.h"
#include "services/IAdsMediation.h"

namespace Stonemere {

class DeviceServices;

// The game's one gateway to the ads service: interstitials when screens open (at most one per
// interval), rewarded videos the player asks for, and the banner under some popups. Failed
// loads retry with a growing delay, the game is muted while an advert plays, and every outcome
// and paid impression is reported. Made once by the application and kept across scene loads.
//
// Every notification, delayed call and completion runs on the main thread: the ads service
// raises its notifications from Update.
class AdManager : public Singleton<AdManager> {
 public:
  static constexpr const char* PausePlacement = "FA_Pause_Game";
  static constexpr float RewardHandOverSeconds = 0.3f;
  static constexpr float ReloadSeconds = 1.0f;
  static constexpr float FirstLoadSeconds = 1.0f;
  static constexpr float BannerDelaySeconds = 2.0f;
  // Networks whose impressions are not reported as "ad_impression".
  static constexpr std::array<std::string_view, 4> Network_Admob{"Google AdMob", "Google AdMob Native", "AdMob Native",
                                                                 "AdMob"};

  bool ShowAds = true;
  bool doneAdsInterval = true;
  bool isBannerShowing = false;
  bool isAdsShowing = false;
  std::function<void()> actionRewarded;
  std::function<void()> actionFullAds;
  std::string forceAdsPosition;
  std::string rewardAdsPosition;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int bannerRetryAttempt = 0;
  int tracking_timeLoadAds = 0;

  // Where paid impressions go for attribution (unconnected: nowhere). The outcomes and revenue
  // events go to the analytics tracker; the remote switches are RemoteConfigControl's; the
  // reachability and the short messages are the device's, through the engine's service links.
  std::function<void(const AdRevenueReport& report)> ReportAttributionRevenue;

  // The ads service and the ad units; before the first frame. Without one every interstitial
  // request completes at once and no rewarded video is ever ready.
  void Use(std::unique_ptr<IAdsMediation> mediation, const AdsSettings& settings);
  IAdsMediation* Mediation() const { return _mediation.get(); }
  // Whether an advert of that format has loaded and can be shown now.
  bool IsAdReady(AdFormat format) const;

  void ShowAdUnit(std::function<void()> actionDone, const std::string& position, bool ignore_ads_interval);
  // `actionDone` runs only when the reward is granted.
  void ShowRewardVideo(std::function<void()> actionDone, const std::string& position);
  void ShowBanner();
  void HideBanner();
  void ToggleBannerVisibility();
  void SetAdsInterval();
  void CheckResetAdsInterval();
  bool CheckInternet() const;
  void ShowMessage(const std::string& msg);
  void ShowNoInternetConnection();
  void CheckShowAdsIOS(std::function<void()> actionDone, const std::string& position);

  // 2, 4, 8, 16, 32, then 64 seconds for every further consecutive failure.
  static float RetryDelaySeconds(int attempts);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnInitialized();
  void LoadInterstitial();
  void LoadRewardedAd();
  void CreateBannerIfAllowed();
  void OnLoaded(AdFormat format, const AdInfo& info);
  void OnLoadFailed(AdFormat format, const std::string& adUnit, int errorCode);
  void OnDisplayed(AdFormat format);
  void OnDisplayFailed(AdFormat format, int errorCode);
  void OnHidden(AdFormat format);
  void OnClicked(AdFormat format);
  void OnRewardReceived();
  void FinishInterstitial();
  void ReportImpression(const AdInfo* info);
  using Internet = Analytics::Feature_AD_STATUS::STATUS_INTERNET;
  using Action = Analytics::Feature_AD_STATUS::ACTION_NAME;
  using Result = Analytics::Feature_AD_STATUS::STATUS_RESULT;
  static void SendAdStatus(const std::string& position, Internet internet, Action action, Result result);
  void SetVolume(float volume);
  DeviceServices* Device() const;
  Internet InternetStatus() const { return CheckInternet() ? Internet::_yes : Internet::_no; }
  Sequence After(float seconds, std::function<void()> call);
  Sequence IntervalWait(std::uint64_t generation);
  Sequence RewardHandOver();

  std::unique_ptr<IAdsMediation> _mediation;
  AdsSettings _settings;
  // Only the newest interval wait opens the gate, so an older one cannot cut a later interval short.
  std::uint64_t _intervalGeneration = 0;
};

}  // namespace Stonemere
