/*
 * Plays the part of an ads service for full-screen adverts and banners, using a display that may
 * be absent. Requests change the state at once or queue a callback with a due time;
 * DeliverNotifications moves the clock and runs what is due, so callers hear of an outcome after
 * their request has returned. Initialize needs a key set first, and loads are ignored until its
 * queued callback has run. A full-screen advert must be loaded again after each show, while a
 * loaded banner can be hidden and shown repeatedly.
 */
#include "services/HouseAdsMediation.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "services/IHouseAdDisplay.h"

namespace Stonemere {

namespace {
const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
  }
  return "";
}
}  // namespace

// The seed is read from the member because the parameter has been moved from by then; this relies
// on _settings being declared before _draws.
HouseAdsMediation::HouseAdsMediation(AdsSettings::HouseAds settings, IHouseAdDisplay* display)
    : _settings(std::move(settings)), _display(display), _draws(_settings.Seed) {}

HouseAdsMediation::~HouseAdsMediation() = default;

// The house adverts need no account; the key only has to be there, as a real service's would.
void HouseAdsMediation::SetSdkKey(const std::string& key) { _hasKey = !key.empty(); }

// The service counts as initialized only when the queued callback runs, just before the
// Initialized handlers, so those handlers can already request loads.
void HouseAdsMediation::Initialize() {
  if (_initializing || _initialized) return;
  if (!_hasKey) {
    Log::Warning("House adverts: no ads service key, so the adverts stay off");
    return;
  }
  _initializing = true;
  Later(0.0, [this] {
    _initialized = true;
    Initialized.Invoke();
  });
}

// A request made before initialization, during a load or with an advert already waiting is dropped
// without any event.
void HouseAdsMediation::LoadAd(AdFormat format, const std::string& adUnit) {
  Unit& unit = _units[adUnit];
  if (!_initialized || unit.Loading || unit.Ready) return;
  unit.Loading = true;
  StartLoad(format, adUnit, [this, adUnit] { _units[adUnit].Ready = true; });
}

void HouseAdsMediation::StartLoad(AdFormat format, const std::string& adUnit, std::function<void()> filled) {
  // Drawn at the request, not at delivery, so the same seed and the same order of requests give
  // the same outcomes whatever the frame timing.
  const bool fills = DrawFill();
  Later(_settings.LoadSeconds, [this, format, adUnit, fills, filled = std::move(filled)] {
    // Cleared before either event so that a handler can request the next load at once. A banner's
    // unit may have no entry here, hence the lookup that creates none.
    if (auto it = _units.find(adUnit); it != _units.end()) it->second.Loading = false;
    if (!fills) {
      LoadFailed.Invoke(format, adUnit, NoFillErrorCode);
      return;
    }
    // Runs before Loaded, so a handler that asks IsAdReady gets true and can show the advert
    // straight away.
    filled();
    Loaded.Invoke(format, InfoFor(format, adUnit, ""));
  });
}

bool HouseAdsMediation::DrawFill() {
  if (_settings.FailEveryLoad) return false;
  // With a fill rate of 0.25, a draw of 0.1 fills and one of 0.25 does not; a rate of 0 fills
  // nothing.
  return std::uniform_real_distribution<double>(0.0, 1.0)(_draws) < _settings.FillRate;
}

bool HouseAdsMediation::IsAdReady(AdFormat /*format*/, const std::string& adUnit) const {
  const auto it = _units.find(adUnit);
  return it != _units.end() && it->second.Ready;
}

void HouseAdsMediation::ShowAd(AdFormat format, const std::string& adUnit, const std::string& placement) {
  const AdInfo info = InfoFor(format, adUnit, placement);
  Unit& unit = _units[adUnit];
  if (!unit.Ready) {
    Later(0.0, [this, format, info] { DisplayFailed.Invoke(format, info, NotReadyErrorCode); });
    return;
  }
  // Used up before the display is asked, so a show the display refuses also needs a new load.
  unit.Ready = false;
  HouseAdShow show{format, _settings.CloseAfterSeconds, _settings.RewardSeconds};
  // The display's callbacks only queue their events. A reward earned before closing is queued
  // first and so is raised before Hidden.
  auto rewardEarned = WhileAlive([this, info] { Later(0.0, [this, info] { RewardReceived.Invoke(info); }); });
  auto closed = WhileAlive([this, format, info] { Later(0.0, [this, format, info] { Hidden.Invoke(format, info); }); });
  if (!_display || !_display->ShowFullScreen(show, std::move(rewardEarned), std::move(closed))) {
    Later(0.0, [this, format, info] { DisplayFailed.Invoke(format, info, NoDisplayErrorCode); });
    return;
  }
  Later(0.0, [this, format, info] {
    Displayed.Invoke(format, info);
    RevenuePaid.Invoke(format, info);
  });
}

void HouseAdsMediation::CreateBanner(const std::string& adUnit) {
  if (!_initialized) return;
  _bannerUnit = adUnit;
  _bannerLoaded = false;
  StartLoad(AdFormat::Banner, adUnit, [this] {
    _bannerLoaded = true;
    // A newly loaded banner earns its own impression. If ShowBanner was called during the load,
    // the wish was remembered and is carried out now.
    _bannerImpressionPaid = false;
    if (_bannerVisible) ShowBanner(_bannerUnit);
  });
}

// The house banner always fits the width of the screen.
void HouseAdsMediation::SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) {}

void HouseAdsMediation::ShowBanner(const std::string& adUnit) {
  if (adUnit != _bannerUnit) return;
  _bannerVisible = true;
  // Without a display, or before the load ends, nothing is seen and no revenue is reported.
  if (!_bannerLoaded || !_display) return;
  _display->SetBannerVisible(true);
  // One impression per loaded banner, when it is first seen.
  if (_bannerImpressionPaid) return;
  _bannerImpressionPaid = true;
  Later(0.0, [this, info = InfoFor(AdFormat::Banner, adUnit, "")] { RevenuePaid.Invoke(AdFormat::Banner, info); });
}

void HouseAdsMediation::HideBanner(const std::string& adUnit) {
  if (adUnit != _bannerUnit) return;
  _bannerVisible = false;
  if (_display) _display->SetBannerVisible(false);
}

// The delay counts from the last DeliverNotifications time. With _now at 10 and a delay of 1.5 the
// callback is due at 11.5: a call at 11.4 leaves it, one at 11.6 runs it.
void HouseAdsMediation::Later(double delay, std::function<void()> raise) {
  _pending.push_back({_now + delay, std::move(raise)});
}

void HouseAdsMediation::DeliverNotifications(double realSeconds) {
  _now = realSeconds;
  // What is due now, in the order it was queued; what the handlers queue waits for the next call.
  std::vector<Pending> due;
  const auto notDue = std::stable_partition(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.At <= _now; });
  due.assign(std::make_move_iterator(_pending.begin()), std::make_move_iterator(notDue));
  // Taken off the list before any callback runs, because handlers may add to _pending and that can
  // move its elements.
  _pending.erase(_pending.begin(), notDue);
  for (Pending& p : due) p.Raise();
}

AdInfo HouseAdsMediation::InfoFor(AdFormat format, const std::string& adUnit, const std::string& placement) const {
  return {adUnit, FormatName(format), _settings.NetworkName, placement, _settings.RevenuePerImpression};
}

// The weak pointer expires when this object is destroyed, which turns a late call from the display
// into nothing. Callbacks in _pending need no such guard, as the list is destroyed with the
// object.
std::function<void()> HouseAdsMediation::WhileAlive(std::function<void()> call) {
  return [alive = std::weak_ptr<int>(_alive), call = std::move(call)] {
    if (alive.lock()) call();
  };
}

}  // namespace Stonemere
