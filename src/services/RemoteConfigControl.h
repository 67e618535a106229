#pragma once
#include <functional>
#include <memory>

#include "data/Singleton.h"

namespace Stonemere {

class Preferences;
class RemoteConfigService;
struct RemoteFetchTask;

// The remotely tuned settings of the adverts and the rating prompt. The values are class-level,
// read directly by whoever needs them; they change only here: to their defaults when the class
// is first used, from the cache in the stored preferences, and at a successful fetch.
class RemoteConfigControl : public Singleton<RemoteConfigControl> {
 public:
  // Seconds at least between two interstitials.
  static inline int interstitialAds_Interval = 30;
  // Stars from which a rating counts as good (not remote).
  static inline int minRatingScore = 4;
  // Completed buildings before the rating prompt.
  static inline int minBuilding = 1;
  // Revenue threshold of the "ad_revenue_with_threshold" event.
  static inline float taichi_Threshold = 0.01f;
  // 0 turns interstitials off.
  static inline int fullads_enable = 1;
  // 0 or less turns the banner off.
  static inline int banner_enable = 1;
  static inline int startapp_enable = 1;

  // Runs after every fetch attempt.
  std::function<void()> OnFetchDone;
  bool isDataFetched = false;

  // Scene-authored links: where the cache is kept and what fetches (either may be null: no cache,
  // or no fetch).
  Preferences* _preferences = nullptr;
  RemoteConfigService* _service = nullptr;
  // Set by the world's builder: read the cache, then register the defaults and fetch, at Start.
  bool _initializeOnStart = false;

  void Start() override;
  void OnDestroy() override;

  void Initialize();
  void FetchDataAsync();
  void FetchComplete(const RemoteFetchTask& task);
  void RefrectProperties();
  void SaveData();
  void LoadCachedData();
  void ParseData() {}

  // Puts every shared value back to its built-in default (a fresh run, tests).
  static void RestoreDefaults();

 private:
  // A fetch that ends after this component went must not reach it.
  std::shared_ptr<RemoteConfigControl*> _self = std::make_shared<RemoteConfigControl*>(this);
};

}  // namespace Stonemere
