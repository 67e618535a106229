#pragma once
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class Label;
class PlayerActions;

// The confirmation that pays gold to have the automatic builder finish the building under
// construction: ten gold for every cell not yet filled.
class FinishBuilding : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Finish Building";
  static constexpr int GoldPerCell = 10;
  static constexpr int ClickSound = 0;

  // Scene-authored.
  Label* _text = nullptr;
  Button* _yes = nullptr;
  Button* _no = nullptr;
  Button* _exit = nullptr;
  PlayerActions* _playerManager = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void(bool shown)> ShowBanner;
  Event<int> PlayAudio;

  // Prices building `id` (an index into the record's list of buildings) before the screen opens.
  void SetBuilding(int id);
  int IdBuilding() const { return _idBuilding; }
  int AmountCoin() const { return _amountCoin; }

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

 private:
  void Yes();
  // The building is still there, unfinished, and no timed job runs on it: paying would buy nothing
  // otherwise.
  bool CanBeFinished() const;
  void Close();

  int _idBuilding = -1;
  int _amountCoin = 0;
};

}  // namespace Stonemere
