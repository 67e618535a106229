/*
 * Feeds the shared settings from the cache of the last successful fetch and then from the remote
 * service. Start reads the cache, registers the resulting values as the service's defaults and
 * sends a fetch. The answer comes back to FetchComplete, which on success activates the data,
 * copies it into the static values and saves them for the next run, and then calls OnFetchDone.
 * After a failed fetch the values stay as they were.
 */
#include "services/RemoteConfigControl.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/engine/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/RemoteConfigService.h"

namespace Stonemere {

namespace {

// Cut toward zero, held inside 32 bits: a remote 3e9 must give the largest interval, not a
// negative one.
int TruncatedInt(double value) {
  // NaN would pass both range checks below, since every comparison with it is false, and
  // converting it to int is undefined.
  if (std::isnan(value)) return 0;
  if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(value);
}

// A plain cast would keep only the low 32 bits and turn 5000000000 into 705032704.
int ClampedInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(value);
}

// A double beyond float's range has no defined conversion, so 1e300 becomes the largest float; NaN
// passes through unchanged.
float NarrowedFloat(double value) {
  constexpr double most = std::numeric_limits<float>::max();
  return float(value > most ? most : value < -most ? -most : value);
}

}  // namespace

void RemoteConfigControl::Start() {
  if (!_initializeOnStart) return;
  // The cache first, so the last run's values hold while the fetch is out.
  LoadCachedData();
  Initialize();
}

// The shared cell is emptied first, so a fetch callback that can still lock it finds null and
// stops.
void RemoteConfigControl::OnDestroy() {
  *_self = nullptr;
  Singleton::OnDestroy();
}

void RemoteConfigControl::Initialize() {
  if (!_service) return;
  std::map<std::string, RemoteConfigService::Default> defaults;
  // The defaults are the current values, not the built-in ones: a cached fullads_enable of 0 is
  // registered as 0.
  defaults["fullads_enable"] = std::int64_t(fullads_enable);
  defaults["banner_enable"] = std::int64_t(banner_enable);
  defaults["startapp_enable"] = std::int64_t(startapp_enable);
  defaults["interstitialAds_Interval"] = std::int64_t(interstitialAds_Interval);
  defaults["taichi_Threshold"] = double(taichi_Threshold);
  defaults["minBuilding"] = std::int64_t(minBuilding);
  _service->SetDefaults(std::move(defaults));
  Log::Info("RemoteConfig configured and ready!");
  FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
  Log::Info("Fetching data...");
  if (!_service) return;
  _service->FetchAsync([self = std::weak_ptr<RemoteConfigControl*>(_self)](const RemoteFetchTask& task) {
    const auto alive = self.lock();
    if (alive && *alive) (*alive)->FetchComplete(task);
  });
}

void RemoteConfigControl::FetchComplete(const RemoteFetchTask& task) {
  if (task.IsCanceled) Log::Info("Fetch canceled.");
  else if (task.IsFaulted) Log::Info("Fetch encountered an error.");
  else if (task.IsCompleted) Log::Info("Fetch completed successfully!");
  if (!_service) return;

  switch (_service->Status()) {
    case LastFetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      break;
    case LastFetchStatus::Failure:
      if (_service->FailureReason() == FetchFailureReason::Throttled)
        Log::Info("Fetch throttled until " + RemoteConfigService::TimeText(_service->ThrottledEndTime()));
      else
        Log::Info("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Success:
      _service->Activate();
      Log::Info("Remote data loaded and ready (last fetch time " + RemoteConfigService::TimeText(_service->FetchTime()) +
                ").");
      RefrectProperties();
      break;
  }
  // Comes after the values are copied and saved, so a handler reads the new ones. It runs after a
  // pending or failed fetch too.
  if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::RefrectProperties() {
  // Read as doubles and cut, so a remote 0.9 becomes 0 and turns interstitials off. The method
  // relies on FetchComplete having checked _service.
  fullads_enable = TruncatedInt(_service->GetDouble("fullads_enable"));
  banner_enable = TruncatedInt(_service->GetDouble("banner_enable"));
  startapp_enable = TruncatedInt(_service->GetDouble("startapp_enable"));
  minBuilding = TruncatedInt(_service->GetDouble("minBuilding"));
  interstitialAds_Interval = ClampedInt(_service->GetLong("interstitialAds_Interval"));
  taichi_Threshold = NarrowedFloat(_service->GetDouble("taichi_Threshold"));
  SaveData();
  isDataFetched = true;
}

void RemoteConfigControl::SaveData() {
  if (!_preferences) return;
  _preferences->SetInt("fullads_enable", fullads_enable);
  _preferences->SetInt("banner_enable", banner_enable);
  _preferences->SetInt("startapp_enable", startapp_enable);
  _preferences->SetInt("minBuilding", minBuilding);
  _preferences->SetInt("interstitialAds_Interval", interstitialAds_Interval);
  _preferences->SetFloat("taichi_Threshold", taichi_Threshold);
  _preferences->Save();
}

// Without a stored entry the switches and minBuilding become 1, while the interval and the
// threshold keep their present value. The keys must match those in SaveData.
void RemoteConfigControl::LoadCachedData() {
  if (!_preferences) return;
  fullads_enable = _preferences->GetInt("fullads_enable", 1);
  banner_enable = _preferences->GetInt("banner_enable", 1);
  startapp_enable = _preferences->GetInt("startapp_enable", 1);
  minBuilding = _preferences->GetInt("minBuilding", 1);
  interstitialAds_Interval = _preferences->GetInt("interstitialAds_Interval", interstitialAds_Interval);
  taichi_Threshold = _preferences->GetFloat("taichi_Threshold", taichi_Threshold);
}

void RemoteConfigControl::RestoreDefaults() {
  interstitialAds_Interval = 30;
  minRatingScore = 4;
  minBuilding = 1;
  taichi_Threshold = 0.01f;
  fullads_enable = 1;
  banner_enable = 1;
  startapp_enable = 1;
}

}  // namespace Stonemere
