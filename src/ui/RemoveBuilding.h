#pragma once
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class PlayerActions;

// The confirmation before the player's current building is taken down.
class RemoveBuilding : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Remove Building";
  static constexpr int ClickSound = 0;

  // Scene-authored.
  Button* _yesButton = nullptr;
  Button* _noButton = nullptr;
  Button* _exit = nullptr;
  PlayerActions* _playerManager = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void(bool shown)> ShowBanner;
  Event<int> PlayAudio;

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void Yes();
  void Close();
};

}  // namespace Stonemere
