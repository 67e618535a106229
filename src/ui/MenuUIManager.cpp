#include "ui/MenuUIManager.h"

#include "data/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"

namespace Stonemere {

void MenuUIManager::InitUI() {
  RegisterScreens();
  PushUIToStack(0);
}

// The menu has no world whose interface layer would call InitUI: it opens on its first frame.
void MenuUIManager::Start() {
  InitUI();
  if (_playGameButton) _playGameButton->OnClick.Add([this] { Play(); });
  StartSequence(HideInitPanelWaitLater());
}

Loader::Scene MenuUIManager::PlayTarget() {
  // A new player is sent to the tutorial straight away rather than through a world built only
  // to be left; the world's data manager still sends one there if the record does not load.
  return DataManager::HasSavedRecord() ? Loader::Scene::World : Loader::Scene::TutorialScene;
}

void MenuUIManager::Play() {
  // A second press while the first one's bounce runs would only ask for the same load again.
  if (_playPressed) return;
  _playPressed = true;
  PlayAudio.Invoke(ClickSound);
  const auto load = [this] { Loader::Load(GetScene().GetEngine().Scenes(), PlayTarget()); };
  TweenManager* tweens = TweensOf(*this);
  RectTransform* rect = _playGameButton->GetGameObject().GetComponent<RectTransform>();
  if (!tweens || !rect) {
    load();
    return;
  }
  tweens->Scale(*rect, {1.2f, 1.2f, 1.0f}, PlayPressSeconds).OnComplete([tweens, rect, load] {
    tweens->Scale(*rect, {1.0f, 1.0f, 1.0f}, PlayPressSeconds).OnComplete(load);
  });
}

Sequence MenuUIManager::HideInitPanelWaitLater() {
  co_await WaitForSeconds{InitPanelWaitSeconds};
  if (_initPanelWait) _initPanelWait->SetActive(false);
}

}  // namespace Stonemere
