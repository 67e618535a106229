#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Sequence.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
struct BuildingFactory;
struct LevelData;

// The level-up screen: the gold and gems of every level gained since it was last shown and the
// buildings those levels unlock. The player collects the reward as it is, or twice over after a
// rewarded advert; coins and gems then fly to the HUD counters and the screen closes itself.
class PopupLevel : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Toggle Run Out Block";
  static constexpr const char* RewardPlacement = "Buy Coin By Ads";
  static constexpr float CloseDelaySeconds = 3.0f;
  // The level at which closing asks once for a rating.
  static constexpr int RatingLevel = 2;

  // Scene-authored.
  Button* _exit = nullptr;
  Button* _otherExit = nullptr;
  Button* _claim = nullptr;
  GameObject* _content = nullptr;  // the row of unlocked buildings' icons
  Label* _textGold = nullptr;
  Label* _textGem = nullptr;
  const LevelData* _levelData = nullptr;
  Image* _buildingIcon = nullptr;  // copied once per unlocked building
  const BuildingFactory* _buildingFactory = nullptr;
  GameObject* _effectGold = nullptr;
  GameObject* _effectGem = nullptr;
  RectTransform* _goldPosition = nullptr;
  RectTransform* _gemPosition = nullptr;
  UIStack* _ratingPanel = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing,
  // except that without an interstitial the screen fills at once).
  // An interstitial at a placement; `done` runs when it is over or was not shown.
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  // A rewarded advert at a placement; `granted` runs only when the reward is earned.
  std::function<void(const std::string& placement, std::function<void()> granted)> ShowRewardVideo;
  std::function<void(bool)> SetBannerVisible;
  Event<int> PlayAudio;  // SoundManager.PlayAudio(id)

  // The level the player had before the rise; called just before the screen is pushed.
  void InitLevel(int level);
  void Collect();
  void CollectDouble();

  bool CanInteract() const { return _canInteract; }
  int LastLevel() const { return _lastLevel; }
  std::int32_t AmountGoldAdd() const { return _amountGoldAdd; }
  std::int32_t AmountGemAdd() const { return _amountGemAdd; }

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void Fill();
  void ClearIcons();
  void AddUnlockedIcons(int level);
  void Grant(int times);
  void PlayFlyEffect();
  Sequence CloseLater();

  bool _canInteract = false;
  int _lastLevel = 0;
  std::int32_t _amountGoldAdd = 0;
  std::int32_t _amountGemAdd = 0;
};

}  // namespace Stonemere
