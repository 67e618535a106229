#pragma once
#include <functional>
#include <string>

namespace Stonemere {

class AdManager;
class Engine;

// The adverts for the whole run: the one AdManager with the house adverts and the overlay they
// are drawn on, both in the scene that survives scene loads. Without valid ads settings the
// adverts stay off (each request completes at once) and the log says why.
AdManager& BuildAdvertising(Engine& engine);

// What a screen calls to show an interstitial before it finishes opening. The completion runs
// only while the screen's call is still there: a screen unloaded with its scene while the advert
// was up is not called back.
std::function<void(const std::string& placement, std::function<void()> done)> ScreenAdRequest(AdManager& ads);

// What a screen calls for a rewarded advert: `granted` runs only when the reward is earned, and
// only while the screen's call is still there, as for ScreenAdRequest.
std::function<void(const std::string& placement, std::function<void()> granted)> ScreenRewardRequest(AdManager& ads);

}  // namespace Stonemere
