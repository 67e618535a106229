/*
 * Drives adverts as a chain of notifications and delayed calls around one mediation object. Start
 * subscribes and initializes it, Update pumps its notifications, and OnInitialized hooks up the
 * handlers and schedules the first loads. A show request parks its completion in a member, which
 * the later hidden, failed or reward notification takes out and runs. Interstitials also pass a
 * time gate, doneAdsInterval, that closes when one is shown and reopens after a wait set by remote
 * configuration. Revenue and outcomes go out as analytics events along the way.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/Preferences.h"
#include "platform/services/ServiceLinks.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"

namespace Stonemere {

namespace {
constexpr int LongestRetryExponent = 6;
constexpr const char* TroasCacheKey = "TaichiTroasCache";
constexpr const char* TotalRevenueKey = "Total_Revenue";

// Callers may pass no completion; calling an empty std::function would throw.
void Run(const std::function<void()>& action) {
  if (action) action();
}

// The shortest text that reads back as the same number.
template <class Number>
std::string NumberText(Number value) {
  // The shortest form of a double needs at most 24 characters, so 32 suffice. to_chars writes no
  // terminating zero, hence the length taken from result.ptr.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

// Two to the power of the attempts, clamped to 0 to 6: 3 attempts give 8 seconds, 9 give 64, and
// zero or less gives 1.
float AdManager::RetryDelaySeconds(int attempts) {
  return std::ldexp(1.0f, std::clamp(attempts, 0, LongestRetryExponent));
}

// Must come before Start, which subscribes to and initializes only the mediation held at that
// moment.
void AdManager::Use(std::unique_ptr<IAdsMediation> mediation, const AdsSettings& settings) {
  _mediation = std::move(mediation);
  _settings = settings;
}

bool AdManager::IsAdReady(AdFormat format) const {
  const std::string& unit = format == AdFormat::Interstitial ? _settings.InterstitialAdUnitId
                            : format == AdFormat::Rewarded   ? _settings.RewardedAdUnitId
                                                             : _settings.BannerAdUnitId;
  return _mediation && _mediation->IsAdReady(format, unit);
}

void AdManager::Awake() {
  // A refused instance leaves before DontDestroyOnLoad, so it does not outlive its scene through
  // this call.
  if (!RegisterSingleton()) return;
  ShowAds = true;
  GameObject::DontDestroyOnLoad(GetGameObject());
}

void AdManager::Start() {
  if (!_mediation) return;
  // Subscribed before Initialize, so the notification cannot be raised before anyone listens.
  _mediation->Initialized.Add([this] { OnInitialized(); });
  _mediation->SetSdkKey(_settings.SdkKey);
  _mediation->Initialize();
}

void AdManager::Update() {
  // Unscaled time keeps notifications and their timing going while game time is slowed or stopped.
  if (_mediation) _mediation->DeliverNotifications(Time::UnscaledTimeSinceStart());
}

void AdManager::OnInitialized() {
  Log::Info("Ads service initialized");
  IAdsMediation& ads = *_mediation;
  // The handlers are in place before the first load is scheduled, so no load result goes unheard.
  ads.Loaded.Add([this](AdFormat format, const AdInfo& info) { OnLoaded(format, info); });
  ads.LoadFailed.Add([this](AdFormat format, const std::string& unit, int code) { OnLoadFailed(format, unit, code); });
  ads.Displayed.Add([this](AdFormat format, const AdInfo&) { OnDisplayed(format); });
  ads.DisplayFailed.Add([this](AdFormat format, const AdInfo&, int code) { OnDisplayFailed(format, code); });
  ads.Hidden.Add([this](AdFormat format, const AdInfo&) { OnHidden(format); });
  ads.Clicked.Add([this](AdFormat format, const AdInfo&) { OnClicked(format); });
  ads.RewardReceived.Add([this](const AdInfo&) { OnRewardReceived(); });
  ads.RevenuePaid.Add([this](AdFormat, const AdInfo& info) { ReportImpression(&info); });
  StartSequence(After(FirstLoadSeconds, [this] { LoadInterstitial(); }));
  StartSequence(After(FirstLoadSeconds, [this] { LoadRewardedAd(); }));
  StartSequence(After(BannerDelaySeconds, [this] { CreateBannerIfAllowed(); }));
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void AdManager::ShowAdUnit(std::function<void()> actionDone, const std::string& position, bool ignore_ads_interval) {
  // Kept because the hidden and display-failed notifications report against this placement, long
  // after the call has returned.
  forceAdsPosition = position;
  const int fullAds = RemoteConfigControl::fullads_enable;
  if (fullAds == 0 && ShowAds) {
    Log::Info("fullads_enable_" + std::to_string(fullAds));
    Run(actionDone);
    return;
  }
  // The gate can be bypassed by the caller, but ShowAds cannot. A request that fails this test
  // ends at the bottom with its completion run at once.
  if ((ignore_ads_interval || doneAdsInterval) && ShowAds) {
    if (IsAdReady(AdFormat::Interstitial)) {
      Log::Info("ad ready, show ad");
      // The gate, the completion and the flag are set before ShowAd, so a notification raised
      // during that call would already find them in place.
      doneAdsInterval = false;
      actionFullAds = std::move(actionDone);
      isAdsShowing = true;
      _mediation->ShowAd(AdFormat::Interstitial, _settings.InterstitialAdUnitId, position);
      return;
    }
    // The gate is left open here: no advert was seen, so the next request may try again without
    // waiting.
    Log::Info("ad not ready");
    Run(actionDone);
    SendAdStatus(position, InternetStatus(), Action::_force_ads, Result::_fail);
    return;
  }
  Log::Info("miss time");
  Run(actionDone);
}

void AdManager::CheckShowAdsIOS(std::function<void()> actionDone, const std::string& position) {
  ShowAdUnit(std::move(actionDone), position, false);
}

void AdManager::LoadInterstitial() {
  if (!_mediation) return;
  if (!_mediation->IsInitialized()) {
    // Shares its counter with failed loads, so waiting for initialization backs off on the same
    // scale until OnLoaded clears it.
    ++interstitialRetryAttempt;
    Log::Info("Ads service not ready; loading the interstitial again later");
    StartSequence(After(RetryDelaySeconds(interstitialRetryAttempt), [this] { LoadInterstitial(); }));
  } else if (IsAdReady(AdFormat::Interstitial)) {
    Log::Info("Load Full Ads - AdsIsReady - Not Load");
  } else {
    _mediation->LoadAd(AdFormat::Interstitial, _settings.InterstitialAdUnitId);
    tracking_timeLoadAds = int(Time::TimeSinceStart());
  }
}

// The completion of the interstitial on screen runs once, however it ended.
void AdManager::FinishInterstitial() {
  // The interval starts only if a completion was set. That is why OnApplicationPause passes an
  // empty lambda instead of a null function: the gate closed by ShowAdUnit has to be reopened.
  if (actionFullAds) {
    // Moved out and cleared before the call, so a completion that requests another interstitial
    // can store its own without losing it here.
    const std::function<void()> done = std::move(actionFullAds);
    actionFullAds = nullptr;
    done();
    SetAdsInterval();
  }
  // Reloading does not depend on a completion; the advert just used has to be replaced in either
  // case.
  StartSequence(After(ReloadSeconds, [this] { LoadInterstitial(); }));
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void AdManager::ShowRewardVideo(std::function<void()> actionDone, const std::string& position) {
  rewardAdsPosition = position;
  if (ShowAds && IsAdReady(AdFormat::Rewarded)) {
    // Replaces any completion still held from an earlier video, so a later reward grants the
    // newest request.
    actionRewarded = std::move(actionDone);
    isAdsShowing = true;
    _mediation->ShowAd(AdFormat::Rewarded, _settings.RewardedAdUnitId, position);
    return;
  }
  ShowMessage("No internet connection!");
  SendAdStatus(position, InternetStatus(), Action::_ads_reward, Result::_fail);
}

void AdManager::LoadRewardedAd() {
  if (_mediation && _mediation->IsInitialized()) _mediation->LoadAd(AdFormat::Rewarded, _settings.RewardedAdUnitId);
}

void AdManager::OnRewardReceived() {
  Log::Info("Rewarded ad received reward - end pause game");
  // The grant is delayed rather than made inside the notification; RewardHandOver does it.
  if (actionRewarded) StartSequence(RewardHandOver());
  SetAdsInterval();
  SendAdStatus(rewardAdsPosition, Internet::NONE, Action::_ads_reward, Result::_succeed);
}

Sequence AdManager::RewardHandOver() {
  co_await WaitForSecondsRealtime{RewardHandOverSeconds};
  // Checked again after the wait: a second reward notification within those 0.3 seconds starts a
  // second sequence, which finds the completion already taken and grants nothing more.
  if (actionRewarded) {
    const std::function<void()> grant = std::move(actionRewarded);
    actionRewarded = nullptr;
    grant();
    SetAdsInterval();
    SendAdStatus(rewardAdsPosition, Internet::NONE, Action::_ads_reward, Result::_succeed);
  }
  SetVolume(1.0f);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void AdManager::OnLoaded(AdFormat format, const AdInfo& info) {
  // A successful load ends the run of failures, so the next failure waits 2 seconds again. Each
  // format has its own counter and does not slow the others.
  switch (format) {
    case AdFormat::Interstitial: interstitialRetryAttempt = 0; break;
    case AdFormat::Rewarded:
      Log::Info("Rewarded ad loaded");
      rewardedRetryAttempt = 0;
      break;
    case AdFormat::Banner:
      bannerRetryAttempt = 0;
      Log::Info("Banner Loaded:" + info.AdUnitIdentifier);
      break;
  }
}

void AdManager::OnLoadFailed(AdFormat format, const std::string& /*adUnit*/, int errorCode) {
  switch (format) {
    case AdFormat::Interstitial:
      // Counted before the delay is computed: the first failure waits 2 seconds, the third 8.
      ++interstitialRetryAttempt;
      StartSequence(After(RetryDelaySeconds(interstitialRetryAttempt), [this] { LoadInterstitial(); }));
      break;
    case AdFormat::Rewarded:
      ++rewardedRetryAttempt;
      Log::Info("Rewarded ad failed to load with error code: " + std::to_string(errorCode));
      StartSequence(After(RetryDelaySeconds(rewardedRetryAttempt), [this] { LoadRewardedAd(); }));
      SendAdStatus(rewardAdsPosition, Internet::_yes, Action::_ads_reward, Result::_fail);
      SetVolume(1.0f);
      break;
    case AdFormat::Banner:
      ++bannerRetryAttempt;
      // Retrying through CreateBannerIfAllowed checks the remote switch again, so a banner
      // disabled meanwhile ends the retries.
      StartSequence(After(RetryDelaySeconds(bannerRetryAttempt), [this] { CreateBannerIfAllowed(); }));
      break;
  }
}

void AdManager::OnDisplayed(AdFormat format) {
  if (format == AdFormat::Rewarded) StartSequence(After(ReloadSeconds, [this] { LoadRewardedAd(); }));
  // A banner shares the screen with the running game, so it does not mute it.
  if (format != AdFormat::Banner) SetVolume(0.0f);
}

void AdManager::OnDisplayFailed(AdFormat format, int errorCode) {
  if (format == AdFormat::Interstitial) {
    Log::Info("Interstitial failed to display with error code: " + std::to_string(errorCode));
    // The completion runs even though nothing was shown, so whatever waited behind the advert can
    // go on.
    FinishInterstitial();
    SendAdStatus(forceAdsPosition, Internet::_yes, Action::_force_ads, Result::_fail);
    SetVolume(1.0f);
  } else if (format == AdFormat::Rewarded) {
    StartSequence(After(ReloadSeconds, [this] { LoadRewardedAd(); }));
  }
}

void AdManager::OnHidden(AdFormat format) {
  if (format == AdFormat::Interstitial) {
    Log::Info("Interstitial dismissed - end pause game");
    FinishInterstitial();
    SendAdStatus(forceAdsPosition, Internet::NONE, Action::_force_ads, Result::_succeed);
    SetVolume(1.0f);
  } else if (format == AdFormat::Rewarded) {
    Log::Info("Rewarded ad dismissed - end pause game");
    // Closing the video grants nothing by itself; the reward comes only through OnRewardReceived.
    StartSequence(After(ReloadSeconds, [this] { LoadRewardedAd(); }));
    SetVolume(1.0f);
  }
}

void AdManager::OnClicked(AdFormat format) {
  if (format == AdFormat::Rewarded) Log::Info("Rewarded ad clicked");
  // Leaving for the advertiser's page from the banner is not an advert of ours being shown.
  if (format == AdFormat::Banner) isAdsShowing = false;
}

// ---------------------------------------------------------------------------------------------
// Banner

void AdManager::CreateBannerIfAllowed() {
  if (!_mediation) return;
  // Read when the delay has passed, not when it was scheduled, so remote values that arrive in
  // between count.
  if (RemoteConfigControl::banner_enable <= 0 || !ShowAds) {
    Log::Info("hide banner");
    return;
  }
  _mediation->CreateBanner(_settings.BannerAdUnitId);
  _mediation->SetBannerExtraParameter(_settings.BannerAdUnitId, "adaptive_banner", "true");
}

void AdManager::ShowBanner() {
  if (_mediation && RemoteConfigControl::banner_enable > 0 && ShowAds) _mediation->ShowBanner(_settings.BannerAdUnitId);
}

void AdManager::HideBanner() {
  // Ignores the switches that ShowBanner obeys, so a banner can still be taken down after banners
  // are turned off.
  if (_mediation) _mediation->HideBanner(_settings.BannerAdUnitId);
}

void AdManager::ToggleBannerVisibility() {
  if (isBannerShowing)
    HideBanner();
  else
    ShowBanner();
  isBannerShowing = !isBannerShowing;
}

// ---------------------------------------------------------------------------------------------
// Interval, foreground, messages

void AdManager::SetAdsInterval() {
  doneAdsInterval = false;
  // With a 30 second interval and calls at 0 and 10 seconds, the first wait ends at 30 with an
  // outdated generation and does nothing; the second opens the gate at 40.
  StartSequence(IntervalWait(++_intervalGeneration));
}

void AdManager::CheckResetAdsInterval() {
  // Without an advert marked as showing, a running interval is left alone rather than restarted.
  if (!isAdsShowing) return;
  Log::Info("Reset AdsShowing");
  isAdsShowing = false;
  SetAdsInterval();
}

Sequence AdManager::IntervalWait(std::uint64_t generation) {
  // Read once before waiting, so a changed remote value applies from the next interval.
  const int seconds = RemoteConfigControl::interstitialAds_Interval;
  co_await WaitForSecondsRealtime{float(seconds)};
  if (generation == _intervalGeneration) doneAdsInterval = true;
}

void AdManager::OnApplicationPause(bool paused) {
  // Only the return to the foreground acts, and its request respects the interval.
  if (paused) {
    Log::Info("Pause");
    return;
  }
  // Coming back from an advert of ours is no reason for another one.
  if (isAdsShowing)
    isAdsShowing = false;
  else
    ShowAdUnit([] {}, PausePlacement, false);
}

DeviceServices* AdManager::Device() const { return GetEngine() ? GetEngine()->Services().Device : nullptr; }

bool AdManager::CheckInternet() const {
  DeviceServices* device = Device();
  // Without an engine or device service the answer is offline.
  return device && device->CheckInternet();
}

void AdManager::ShowMessage(const std::string& msg) {
  if (DeviceServices* device = Device()) device->ShowMessage(msg);
}

void AdManager::ShowNoInternetConnection() { ShowMessage("No Internet"); }

Sequence AdManager::After(float seconds, std::function<void()> call) {
  // The callable is a by-value parameter, so it lives in the coroutine frame and survives the wait
  // after the caller returns.
  co_await WaitForSecondsRealtime{seconds};
  call();
}

// ---------------------------------------------------------------------------------------------
// Reports

void AdManager::ReportImpression(const AdInfo* info) {
  if (!info) return;
  Preferences* prefs = GetEngine() ? GetEngine()->Services().Prefs : nullptr;
  const float revenue = float(info->Revenue);
  // Small revenues add up across sessions through the preferences. With a threshold of 0.01, a
  // stored 0.006 plus 0.005 sends 0.011 and restarts from zero, carrying nothing over. Without
  // preferences each impression is judged alone.
  float sum = (prefs ? prefs->GetFloat(TroasCacheKey, 0.0f) : 0.0f) + revenue;
  if (RemoteConfigControl::taichi_Threshold <= sum) {
    Analytics::Tracker::SendEvent("ad_revenue_with_threshold", {{"currency", "usd"}, {"value", NumberText(sum)}});
    sum = 0.0f;
  }
  if (prefs) {
    prefs->SetFloat(TroasCacheKey, sum);
    // Unlike the cache, this total is not reset when the threshold event is sent.
    prefs->SetFloat(TotalRevenueKey, prefs->GetFloat(TotalRevenueKey, 0.0f) + revenue);
  }
  const std::vector<std::pair<std::string, std::string>> impression{
      {"ad_platform", "Applovin"},         {"ad_unit", info->AdUnitIdentifier}, {"ad_format", info->Format},
      {"ad_network", info->NetworkName}, {"currency", "usd"},                  {"value", NumberText(info->Revenue)}};
  Analytics::Tracker::SendEvent("paid_ad_impression", impression);
  // The names must match exactly; a network spelled any other way also sends ad_impression.
  if (std::find(Network_Admob.begin(), Network_Admob.end(), info->NetworkName) != Network_Admob.end()) {
    Log::Info("ad_impression : admob");
  } else {
    Analytics::Tracker::SendEvent("ad_impression", impression);
    Log::Info("ad_impression : non admob");
  }
  if (ReportAttributionRevenue)
    ReportAttributionRevenue(
        {"applovin_max_sdk", info->Revenue, "USD", info->NetworkName, info->AdUnitIdentifier, info->Placement});
}

void AdManager::SendAdStatus(const std::string& position, Internet internet, Action action, Result result) {
  Analytics::Feature_AD_STATUS record;
  record.status_Ad_position = position;
  record.status_internet = internet;
  record.action_name = action;
  record.status_result = result;
  Analytics::Tracker::LogEvent(record);
}

void AdManager::SetVolume(float volume) {
  // Acts on the master volume, not the Music and Effects levels SoundManager sets, so unmuting
  // keeps the player's switches.
  if (Engine* engine = GetEngine()) engine->Audio().Mixer().SetMasterVolume(volume);
}

}  // namespace Stonemere
