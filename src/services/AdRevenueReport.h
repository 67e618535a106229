#pragma once
#include <string>

namespace Stonemere {

// A paid impression as the attribution service takes it.
struct AdRevenueReport {
  std::string Source;
  double Amount = 0.0;
  std::string Currency;
  std::string Network;
  std::string AdUnit;
  std::string Placement;
};

}  // namespace Stonemere
