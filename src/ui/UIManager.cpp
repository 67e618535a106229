#include "ui/UIManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/math/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/voxel/WorldInputBase.h"
#include "ui/UIStack.h"

namespace Stonemere {

void UIManager::InitUI() {
  RegisterScreens();
  StartSequence(ShowHomeAfterStart());
}

void UIManager::RegisterScreens() {
  _uiStack.clear();
  for (int i = 0; i < int(_prefabUIStack.size()); ++i)
    if (_prefabUIStack[std::size_t(i)]) _prefabUIStack[std::size_t(i)]->Init(this, i);
}

Sequence UIManager::ShowHomeAfterStart() {
  co_await WaitForSeconds{2.0f};
  PushUIToStack(0);
  CheckReferences();
  // The first reading after the wait comes out low on purpose; later windows read normally.
  _fpsFrames = 1000;
  _fpsTimeleft = _fpsUpdateInterval;
}

void UIManager::Hide(UIStack& screen) {
  for (UIStack* companion : screen.RelatedUI)
    if (companion) companion->GetGameObject().SetActive(false);
  screen.GetGameObject().SetActive(false);
}

void UIManager::Show(UIStack& screen) {
  Log::Info("Screen shown: " + screen.GetGameObject().Name());
  screen.GetGameObject().SetActive(true);
  screen.OnChangeEnable();
  for (UIStack* companion : screen.RelatedUI)
    if (companion) companion->GetGameObject().SetActive(true);
}

void UIManager::PushUIToStack(int id) {
  if (!IsRegistered(id) || !_prefabUIStack[std::size_t(id)]) {
    Log::Error("UI not been registered");
    return;
  }
  if (UIStack* top = Top()) {
    top->OnChangeDisable();
    top->GetGameObject().SetActive(false);
    for (UIStack* companion : top->RelatedUI)
      if (companion) companion->GetGameObject().SetActive(false);
  }
  UIStack* screen = _prefabUIStack[std::size_t(id)];
  _uiStack.push_back(screen);
  Show(*screen);
}

UIStack* UIManager::PopUIToStack() {
  if (_uiStack.empty()) {
    Log::Error("Not have UI in stack");
    return nullptr;
  }
  UIStack* removed = _uiStack.back();
  _uiStack.pop_back();
  Hide(*removed);
  removed->OnChangeDisable();
  removed->OnRemovedFromStack();
  // Read the top only now: the removed screen's notification may itself have pushed a screen.
  if (UIStack* top = Top()) Show(*top);
  return removed;
}

void UIManager::GoHome() {
  if (_uiStack.empty()) {
    Log::Error("Not have UI in stack");
    return;
  }
  // The top is removed with notice. A notice may push another screen (the completion dialog
  // closing into the rating request): that one is shown and on the stack, so it is removed with
  // notice in turn, or it would stay on screen with nothing left to close it.
  const std::size_t below = _uiStack.size() - 1;
  for (int removals = 0; _uiStack.size() > below && removals < MaxChainedRemovals; ++removals) {
    UIStack* removed = _uiStack.back();
    _uiStack.pop_back();
    Hide(*removed);
    removed->OnChangeDisable();
    removed->OnRemovedFromStack();
  }
  // The rest were covered, so they are hidden already and are dropped without notice; one a
  // notice chain left shown past the limit is hidden here.
  for (UIStack* rest : _uiStack)
    if (rest->GetGameObject().ActiveSelf()) Hide(*rest);
  // Taken out before they hear of it: a notice may push or pop screens of its own.
  const std::vector<UIStack*> dropped = std::move(_uiStack);
  _uiStack.clear();
  for (UIStack* rest : dropped) rest->OnRemovedFromStack();
  PushUIToStack(0);
}

std::function<void()> UIManager::PushLink(const UIStack* screen) {
  if (!screen) return {};
  return [this, screen] { PushUIToStack(screen->ID()); };
}

UIStack* UIManager::PeekUIToStack(int id) {
  if (!IsRegistered(id)) Log::Error("UI not been registered");
  return Top();
}

FROM UIManager::GetTrackingFromUIStack() const {
  const UIStack* top = Top();
  return top ? top->TrackingFromUIStack : FROM::NONE;
}

FROM UIManager::GetTrackingFromUIStackPrevious() const {
  // Asked from a dialog over the screen that sent the player; with fewer screens there is no origin.
  if (_uiStack.size() < 2) return FROM::NONE;
  return _uiStack[_uiStack.size() - 2]->TrackingFromUIStack;
}

void UIManager::ToggleInitializationPanel(bool visible, const std::string& text, float progress) {
  if (Environment && !Environment->applicationIsPlaying) return;
  if (!_initProgress) CheckReferences();
  if (_initProgress) _initProgress->SetValue(std::min(progress, 1.0f));
  if (visible && _initText) _initText->Text = text;
  if (_initPanel) _initPanel->SetActive(visible);
}

void UIManager::EnableCursor(bool state) {
  if (!Environment || !Environment->initialized) return;
  // Freeing the cursor for the interface stops the player; taking it back restarts them.
  if (Component* player = Environment->CharacterController(); player && !player->IsDestroyed()) player->SetEnabled(!state);
}

void UIManager::CheckReferences() {
  Transform* panel = GetTransform().Find("InitPanel");
  _initPanel = panel ? &panel->GetGameObject() : nullptr;
  if (!panel) return;
  if (Transform* box = panel->Find("Box")) _initProgress = box->GetGameObject().GetComponent<Slider>();
  if (Transform* status = panel->Find("StatusText")) _initText = status->GetGameObject().GetComponent<Label>();
}

// The controller the world activated, or before that the one it will activate on this platform.
bool UIManager::WorldHasInput() {
  if (!Environment) return false;
  if (Environment->input()) return true;
  return (Environment->isMobilePlatform ? Environment->MobileInputController : Environment->PcInputController) != nullptr;
}

void UIManager::LateUpdate() {
  if (!Environment || !_fpsText || !_fpsText->Enabled() || !WorldHasInput()) return;
  CountFrame();
}

void UIManager::CountFrame() {
  const float dt = Time::DeltaTime();
  _fpsTimeleft -= dt;
  // A paused or zero-length frame has no rate; counting it would divide by zero.
  if (dt > 0.0f) {
    _fpsAccum += Time::TimeScale() / dt;
    ++_fpsFrames;
  }
  if (_fpsTimeleft > 0.0f) return;
  if (_fpsText && _fpsFrames > 0) {
    // Frame times stored as floats make a steady 60 average 59.99999; allow for that before truncating.
    const int fps = int(_fpsAccum / float(_fpsFrames) + 1e-3f);
    _fpsText->Text = std::to_string(fps);
    _fpsText->Tint = fps < 30 ? Color(1.0f, 0.92156863f, 0.015686275f, 1.0f) : Color(0.0f, 1.0f, 0.0f, 1.0f);
  }
  _fpsAccum = 0.0f;
  _fpsFrames = 0;
  _fpsTimeleft = _fpsUpdateInterval;
}

}  // namespace Stonemere
