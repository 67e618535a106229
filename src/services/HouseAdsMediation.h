#pragma once
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "services/AdsSettings.h"
#include "services/IAdsMediation.h"

namespace Stonemere {

class IHouseAdDisplay;

// The desktop's ads service: our own adverts, drawn by the game's interface. Loads fill or fail
// by the settings' fill rate, drawn from a seeded generator so a run can be repeated, or all
// fail under the forced-failure switch; a load's outcome is known after the load time. Nothing
// here runs off the main thread: outcomes wait in a list until DeliverNotifications raises them.
class HouseAdsMediation final : public IAdsMediation {
 public:
  static constexpr int NoFillErrorCode = 204;
  static constexpr int NotReadyErrorCode = -23;
  static constexpr int NoDisplayErrorCode = -4205;

  // `display` may be null (headless runs): then every show fails to display.
  HouseAdsMediation(AdsSettings::HouseAds settings, IHouseAdDisplay* display);
  ~HouseAdsMediation() override;

  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }
  void LoadAd(AdFormat format, const std::string& adUnit) override;
  bool IsAdReady(AdFormat format, const std::string& adUnit) const override;
  void ShowAd(AdFormat format, const std::string& adUnit, const std::string& placement) override;
  void CreateBanner(const std::string& adUnit) override;
  void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) override;
  void ShowBanner(const std::string& adUnit) override;
  void HideBanner(const std::string& adUnit) override;
  void DeliverNotifications(double realSeconds) override;

 private:
  struct Unit {
    bool Loading = false;
    bool Ready = false;
  };
  struct Pending {
    double At;
    std::function<void()> Raise;
  };
  void Later(double delay, std::function<void()> raise);
  // Decides a load now and raises its outcome after the load time; `filled` runs before Loaded.
  void StartLoad(AdFormat format, const std::string& adUnit, std::function<void()> filled);
  bool DrawFill();
  AdInfo InfoFor(AdFormat format, const std::string& adUnit, const std::string& placement) const;
  // Callbacks handed to the display run only while this service is there.
  std::function<void()> WhileAlive(std::function<void()> call);

  AdsSettings::HouseAds _settings;
  IHouseAdDisplay* _display;
  std::mt19937 _draws;
  std::map<std::string, Unit> _units;
  std::vector<Pending> _pending;
  double _now = 0.0;
  bool _initializing = false;
  bool _initialized = false;
  bool _hasKey = false;
  std::string _bannerUnit;
  bool _bannerLoaded = false;
  bool _bannerVisible = false;
  bool _bannerImpressionPaid = false;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Stonemere
