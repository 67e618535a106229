#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class AdManager;

// For looking at the adverts (--show-ad): shows one of the kind asked for as soon as one has
// loaded, ignoring the interval, then stays out of the way.
class AdvertPreview : public Component {
 public:
  AdManager* Ads = nullptr;
  std::string Kind;  // "interstitial", "rewarded" or "banner"

  void Update() override;

 private:
  bool _shown = false;
};

}  // namespace Stonemere
