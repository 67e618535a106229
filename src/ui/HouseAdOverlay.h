#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "services/IHouseAdDisplay.h"

namespace Stonemere {

class Button;
class GameObject;
class Image;
struct Sprite;
class Label;

// Draws the house adverts over every screen: a full-screen card of one of our buildings whose
// close button appears after a few seconds (a rewarded one also counts down to its reward) and
// the banner strip along the bottom. Lives on a canvas above the interface,
// kept across scene loads with the adverts; the timers run on real time.
class HouseAdOverlay : public Component, public IHouseAdDisplay {
 public:
  // What an advert shows: a building's picture (an interface icon name) and its name.
  struct Creative {
    std::string Icon;
    std::string Name;
  };
  std::vector<Creative> Creatives;

  bool ShowFullScreen(const HouseAdShow& show, std::function<void()> rewardEarned, std::function<void()> closed) override;
  void SetBannerVisible(bool visible) override;

  bool FullScreenShowing() const;
  bool CloseButtonShowing() const;
  // The picture of the advert on screen: the building's rendered icon, or the plain card picture.
  const Sprite* PictureShown() const;
  // Closes the advert on screen as its close button does (tests, keys).
  void Close();

  void Awake() override;
  void Update() override;

 private:
  void BuildFullScreen();
  void BuildBanner();
  const Creative* NextCreative();
  void ShowCreative(const Creative* creative, Image& picture, Label& title, const char* line);
  void UpdateCountdown();

  GameObject* _fullScreen = nullptr;
  Image* _picture = nullptr;
  Label* _title = nullptr;
  Label* _closeHint = nullptr;
  Label* _countdown = nullptr;
  Button* _close = nullptr;
  GameObject* _banner = nullptr;
  Image* _bannerPicture = nullptr;
  Label* _bannerTitle = nullptr;

  HouseAdShow _show;
  std::function<void()> _rewardEarned;
  std::function<void()> _closed;
  double _shownFor = 0.0;
  std::size_t _nextCreative = 0;
};

}  // namespace Stonemere
