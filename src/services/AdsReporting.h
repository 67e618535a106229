#pragma once
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Stonemere {

// The ad-status event's values; the member names are the text the analytics service receives.
enum class AdInternet { NONE, _yes, _no };
enum class AdAction { NONE, _force_ads, _ads_reward };
enum class AdResult { _fail, _succeed };

using AdEventParameter = std::variant<std::string, double>;
using AdEventParameters = std::vector<std::pair<std::string, AdEventParameter>>;

// A paid impression as the attribution service takes it.
struct AdRevenueReport {
  std::string Source;
  double Amount = 0.0;
  std::string Currency;
  std::string Network;
  std::string AdUnit;
  std::string Placement;
};

// Where the advertising outcomes go: the analytics tracker's ad-status record, its plain events
// (sent whether or not it has reported ready) and the attribution service. The scene wiring
// connects them; an unconnected one drops what it is given.
struct AdsReporting {
  std::function<void(const std::string& position, AdInternet internet, AdAction action, AdResult result)> AdStatus;
  std::function<void(const std::string& name, const AdEventParameters& parameters)> LogEvent;
  std::function<void(const AdRevenueReport& report)> AttributionRevenue;
};

}  // namespace Stonemere
