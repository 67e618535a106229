#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class Button;

// The free-gem button: a rewarded advert for a few gems.
class FreeGem : public Component {
 public:
  static constexpr const char* RewardPlacement = "Free Gem";
  static constexpr int GemReward = 5;

  // Scene-authored.
  Button* _freegem = nullptr;
  // A rewarded advert at a placement; `granted` runs only when the reward is earned.
  std::function<void(const std::string& placement, std::function<void()> granted)> ShowRewardVideo;

  void Awake() override;
  void Claim();
};

}  // namespace Stonemere
