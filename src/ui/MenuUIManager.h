#pragma once
#include "platform/engine/Event.h"
#include "ui/UIManager.h"
#include "world/Loader.h"

namespace Stonemere {

class Button;
class GameObject;

// The menu scene's screen stack: its home screen opens at once (no world to wait for), the play
// button takes the player into the game, and a panel covers the menu while the adverts start.
class MenuUIManager : public UIManager {
 public:
  static constexpr float InitPanelWaitSeconds = 4.0f;
  static constexpr float PlayPressSeconds = 0.1f;
  static constexpr int ClickSound = 0;

  // Scene-authored.
  Button* _playGameButton = nullptr;
  GameObject* _initPanelWait = nullptr;

  Event<int> PlayAudio;  // SoundManager.PlayAudio(id)

  void InitUI() override;
  void Start() override;

  // Where the play button goes: the world for a player with a record, the tutorial for a new one.
  static Loader::Scene PlayTarget();

 private:
  void Play();
  Sequence HideInitPanelWaitLater();

  bool _playPressed = false;
};

}  // namespace Stonemere
