#pragma once
#include <string>

#include "platform/engine/Event.h"

namespace Stonemere {

enum class AdFormat { Interstitial, Rewarded, Banner };

// What an ads service tells about one shown or paid advert.
struct AdInfo {
  std::string AdUnitIdentifier;
  std::string Format;  // "INTER", "REWARDED", "BANNER"
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0.0;  // US dollars
};

// The ads mediation service the game talks to: the operations `AdManager` uses and the
// notifications it subscribes to. An implementation may learn of outcomes on any thread, but it
// raises its notifications only from DeliverNotifications, which the game calls on the main
// thread, because their handlers change the volume, start sequences and run screen callbacks.
class IAdsMediation {
 public:
  virtual ~IAdsMediation() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // Interstitial and rewarded units.
  virtual void LoadAd(AdFormat format, const std::string& adUnit) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& adUnit) const = 0;
  virtual void ShowAd(AdFormat format, const std::string& adUnit, const std::string& placement) = 0;
  // The banner: made at the bottom centre of the screen, it loads at once.
  virtual void CreateBanner(const std::string& adUnit) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) = 0;
  virtual void ShowBanner(const std::string& adUnit) = 0;
  virtual void HideBanner(const std::string& adUnit) = 0;

  // Raises what happened since the last call; `realSeconds` is the unscaled time of the frame.
  virtual void DeliverNotifications(double realSeconds) = 0;

  Event<> Initialized;
  Event<AdFormat, const AdInfo&> Loaded;
  Event<AdFormat, const std::string& /*adUnit*/, int /*errorCode*/> LoadFailed;
  Event<AdFormat, const AdInfo&> Displayed;
  Event<AdFormat, const AdInfo&, int /*errorCode*/> DisplayFailed;
  Event<AdFormat, const AdInfo&> Clicked;
  Event<AdFormat, const AdInfo&> Hidden;
  Event<AdFormat, const AdInfo&> RevenuePaid;
  Event<const AdInfo&> RewardReceived;
};

}  // namespace Stonemere
