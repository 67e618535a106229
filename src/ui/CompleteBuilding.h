#pragma once
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class Label;
class ParticleEffect;
struct BuildingFactory;

// The celebration of a finished building: its name and rewards, fireworks, and on closing the
// level-up popup when the rewards raised the level. Every few completions it asks for a rating,
// until the player has rated the game.
class CompleteBuilding : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Complete Building";

  // Scene-authored.
  Button* _exit = nullptr;
  Label* _expReward = nullptr;
  Label* _goldReward = nullptr;
  Label* _gemReward = nullptr;
  Label* _houseName = nullptr;
  const BuildingFactory* _buildingFactory = nullptr;
  ParticleEffect* _firework = nullptr;
  // Pushes the rating screen; unset, no rating is asked for.
  std::function<void()> _ratingPanel;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void(bool shown)> ShowBanner;

  // The catalog id of the finished building, before the screen is pushed.
  void Init(int id) { _idBuilding = id; }
  int IdBuilding() const { return _idBuilding; }
  void Exit();

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void FillLabels();
  void DecideRatingRequest();

  int _idBuilding = -1;
};

}  // namespace Stonemere
