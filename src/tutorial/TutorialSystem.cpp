/*
 * Walks the player through the tutorial as a chain of steps, where a finished step starts the
 * next, and then loads the world scene. A step highlights its target, shows a prompt and registers
 * what it waits for: a button tap, an event of the player, or a check in _event, which Update runs
 * every frame. Short sequences put pauses between some of the steps. The order lies in these
 * calls; _step only records the place, for the joystick check and a log line. The skip and exit
 * buttons go straight to LeaveForWorld.
 */
#include "tutorial/TutorialSystem.h"

#include <algorithm>

#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "input/DualTouchController.h"
#include "input/InputControllerBase.h"
#include "input/TouchJoystickTutorial.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/HighlightOverlay.h"
#include "platform/ui/HighlightTarget.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/AppEventTracker.h"
#include "ui/CoinFlyEffect.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "world/Loader.h"

namespace Stonemere {

void TutorialSystem::Awake() {
  _onInitialized = false;
  if (_touchJoystick) _touchJoystick->_tutorial = [this](const Finger& finger) { MoveJoystick(finger.ScreenPosition); };
  if (_world) _world->OnInitialized.Add([this] { OnWorldInitialized(); });
  if (_exitTutorial) _exitTutorial->OnClick.Add([this] { LeaveForWorld(); });
  if (_skipTutorial) _skipTutorial->OnClick.Add([this] { LeaveForWorld(); });
}

void TutorialSystem::Update() { _event.Invoke(); }

// ---------------------------------------------------------------------------------------------
// What every step does

void TutorialSystem::AwaitTap(Button* button, std::function<bool()> keyDone, std::function<void()> then) {
  // The tap handler and the frame check share one Wait. It lives on the heap because both closures
  // outlast this call, and because the ids are known only after the handlers that need them have
  // been made.
  struct Wait {
    Event<>::Id Tap = 0, Check = 0;
    bool Done = false;
  };
  auto wait = std::make_shared<Wait>();
  // Each tap handler runs once: a second tap on a button the step has left must not run the
  // step again (the last ones would grant the reward twice).
  auto finish = [this, button, wait, then = std::move(then)] {
    if (wait->Done) return;
    wait->Done = true;
    // Whichever way the step ended, the other way is taken down as well, before the next step
    // registers its own.
    if (button) button->OnClick.Remove(wait->Tap);
    _event.Remove(wait->Check);
    then();
  };
  if (button) wait->Tap = button->OnClick.Add(finish);
  // The frame check exists only on desktop; on a touch device the tap alone ends the step.
  if (keyDone && Desktop()) wait->Check = _event.Add([keyDone = std::move(keyDone), finish] {
    if (keyDone()) finish();
  });
  // With neither a button nor a check the step cannot end by itself, and the tutorial stays here
  // until the player skips it.
  if (!button && !(keyDone && Desktop())) Log::Warning("Tutorial: step " + std::to_string(_step) + " has no button to wait for");
}

void TutorialSystem::Show(const Prompt& prompt) {
  if (_textTutorial) _textTutorial->Text = Desktop() ? prompt.Keys : prompt.Touch;
}

void TutorialSystem::Highlight(GameObject* target, bool fit) {
  if (!target) return;
  HighlightTarget* highlight = target->GetComponent<HighlightTarget>();
  // The component is added once per target and afterwards only switched on and off, as with
  // _swipeAndTabBlock, which several steps highlight.
  if (!highlight) {
    highlight = &target->AddComponent<HighlightTarget>();
    highlight->Overlay = _tutorialFadeImage;
  }
  highlight->SetEnabled(true);
  if (fit) highlight->FitToTarget();
}

void TutorialSystem::RemoveHighlight(GameObject* target) {
  if (HighlightTarget* highlight = target ? target->GetComponent<HighlightTarget>() : nullptr) highlight->SetEnabled(false);
}

void TutorialSystem::AdsGateOff() {
  if (_dataManager) _dataManager->SetShowAds(false);
}

void TutorialSystem::Track(const char* order, const char* name) {
  Analytics::AppEventTracker::PushActionTutorial(name, order, order, Analytics::Feature_TUTORIAL::ACTION_NAME::_finish);
}

void TutorialSystem::FadeIn() {
  // A step may begin while the last fade still runs; two at once would both write _edgeSmoothness
  // and make the edge jump.
  StopSequence(_fade);
  _fade = StartSequence(Fade());
}

// The hole's edge goes from soft to sharp in about twenty short waits.
Sequence TutorialSystem::Fade() {
  float t = 0.0f;
  do {
    t += FadeStep;
    co_await WaitForSeconds{FadeWait};
    // Falls in a straight line from 1 to 0.01: t of 0.5 gives 0.505. The min holds a last step
    // that overshoots 1 at 0.01, so the smoothness does not go below that.
    _edgeSmoothness = t < 0.0f ? 1.0f : 1.0f - 0.99f * std::min(t, 1.0f);
    if (_tutorialFadeImage) _tutorialFadeImage->Smoothness = _edgeSmoothness * FadeEdgeWidth;
  } while (t < 1.0f);
}

void TutorialSystem::EnableJoystick(bool enabled) {
  if (_touchJoystick) _touchJoystick->EnableJoystick = enabled;
}

bool TutorialSystem::TakeModeKey() {
  // Reading the flag clears it, so one key press counts once.
  const bool pressed = _modeKeyPressed;
  _modeKeyPressed = false;
  return pressed;
}

std::function<bool()> TutorialSystem::ModeKeyPresses(Button* button) {
  // A press made before this step began must not switch the mode at once.
  _modeKeyPressed = false;
  // Pressed in a frame's update, after the keys' own handlers: the button's own switch is the
  // last word on the action, as a tap on it would be.
  return [this, button] {
    if (TakeModeKey() && button) button->Press();
    // Always false, so the check itself does not end the wait in AwaitTap. The step ends through
    // the button's click, the same way as with a tap.
    return false;
  };
}

// The inventory counts as open while its exit button is active in the hierarchy; without that
// button it counts as closed.
bool TutorialSystem::InventoryOpen() const {
  return _exitInventory && _exitInventory->GetGameObject().ActiveInHierarchy();
}

bool TutorialSystem::ShopOpen() const {
  return _shopBuildingGoBack && _shopBuildingGoBack->GetGameObject().ActiveInHierarchy();
}

// ---------------------------------------------------------------------------------------------
// The steps, in order

void TutorialSystem::OnWorldInitialized() {
  _step = 1;
  EnableJoystick(true);
  Show(MovePrompt);
  StartSequence(ShowFirstHighlight());
}

Sequence TutorialSystem::ShowFirstHighlight() {
  co_await WaitForSeconds{FirstHighlightDelay};
  AdsGateOff();
  Highlight(_joystick);
  // Together with step 2 this opens the gate in MoveJoystick, so touches made during the delay
  // above do not complete the step.
  _onInitialized = true;
  FadeIn();
  _step = 2;
  // The keys have no finger to follow: the first frame with the movement keys down counts.
  if (Desktop()) {
    // The check removes itself by its id, but Add returns that id only after the check has been
    // made; the shared cell carries it in.
    auto check = std::make_shared<Event<>::Id>();
    *check = _event.Add([this, check] {
      if (!_input || (_input->MoveInputAxis.x == 0.0f && _input->MoveInputAxis.y == 0.0f)) return;
      _event.Remove(*check);
      MoveDone();
    });
  }
}

void TutorialSystem::MoveJoystick(Vector2 finger) {
  if (!_onInitialized || _step != 2 || Desktop()) return;
  const InputSystem* input = GetScene().GetEngine().GetInput();
  if (!input) return;
  // Finger positions count from the top left; the joystick's corner is measured up from the bottom.
  const Vector2 screen = input->ScreenSize();
  // On a screen 1000 high a finger at y 900 is 100 above the bottom, and that 100 is compared with
  // the height of the joystick's region.
  if (finger.x > screen.x / TouchJoystick::RegionWidthDivisor ||
      screen.y - finger.y > screen.y / TouchJoystick::RegionHeightDivisor)
    return;
  if (_touchJoystick) _touchJoystick->UnregisterEventTutorial();
  MoveDone();
}

void TutorialSystem::MoveDone() {
  // Leaving step 2 closes MoveJoystick to further finger moves, so FinishMove starts once.
  _step = 3;
  if (_handAnimationMove) _handAnimationMove->SetActive(false);
  StartSequence(FinishMove());
}

Sequence TutorialSystem::FinishMove() {
  co_await WaitForSeconds{StepDelay};
  AdsGateOff();
  RemoveHighlight(_joystick);
  Track("0", "Swipe screen");
  // The joystick stays off for the rest of the tutorial.
  EnableJoystick(false);
  StartLook();
}

void TutorialSystem::StartLook() {
  AdsGateOff();
  Highlight(_swipeAndTabBlock);
  if (_handSwipeRight) _handSwipeRight->SetActive(true);
  Show(LookPrompt);
  _event.Add([this] {
    if (!_input || _input->CurrentRotateDeltaInput.Magnitude() == 0.0f) return;
    // Clears every frame check, not just this one, whose id was not kept. The movement check has
    // already removed itself by now; a check added to run beside this step would be lost here.
    _event.Clear();
    StartSequence(FinishLook());
  });
  FadeIn();
}

Sequence TutorialSystem::FinishLook() {
  co_await WaitForSeconds{StepDelay};
  AdsGateOff();
  Track("1", "Open Inventory");
  RemoveHighlight(_swipeAndTabBlock);
  if (_handSwipeRight) _handSwipeRight->SetActive(false);
  StartOpenInventory();
}

void TutorialSystem::StartOpenInventory() {
  _step = 4;
  AdsGateOff();
  Highlight(_inventoryButton ? &_inventoryButton->GetGameObject() : nullptr);
  // On desktop the step also ends when the inventory opens without a tap on the button.
  AwaitTap(_inventoryButton, [this] { return InventoryOpen(); }, [this] {
    AdsGateOff();
    Track("2", "Toggle Item Inventory");
    RemoveHighlight(_inventoryButton ? &_inventoryButton->GetGameObject() : nullptr);
    if (auto* rect = _backgroundTextTutorial ? _backgroundTextTutorial->GetComponent<RectTransform>() : nullptr)
      rect->SetWorldPosition(rect->WorldPosition() + Vector2{0.0f, PromptRaise});
    StartSequence(PickBlockLater());
  });
  Show(OpenInventoryPrompt);
  if (_dualTouchController) {
    _dualTouchController->ResetAction(0);
    _dualTouchController->ResetAction(1);
  }
  FadeIn();
}

Sequence TutorialSystem::PickBlockLater() {
  _step = 5;
  co_await WaitForSeconds{PickBlockDelay};
  StartPickBlock();
}

void TutorialSystem::StartPickBlock() {
  AdsGateOff();
  // The entry is looked up only now, after the inventory has opened and the delay has passed, and
  // not in Awake.
  ItemUI* first = _inventoryManager ? _inventoryManager->GetFirstItem() : nullptr;
  _itemInInventory = first ? first->GetButton() : nullptr;
  if (!_itemInInventory) Log::Warning("Tutorial: the inventory lists no block to pick");
  GameObject* entry = _itemInInventory ? &_itemInInventory->GetGameObject() : nullptr;
  Highlight(entry);
  // The empty check means that only a tap on the entry counts, on desktop too.
  AwaitTap(_itemInInventory, {}, [this, entry] {
    AdsGateOff();
    RemoveHighlight(entry);
    Track("3", "Toggle Placeholder in toolbar to select block");
    StartToolBar();
  });
  Show(PickBlockPrompt);
  FadeIn();
}

void TutorialSystem::StartToolBar() {
  _step = 6;
  AdsGateOff();
  GameObject* slot = _itemInToolBar ? &_itemInToolBar->GetGameObject() : nullptr;
  Highlight(slot);
  AwaitTap(_itemInToolBar, {}, [this, slot] {
    AdsGateOff();
    RemoveHighlight(slot);
    Track("4", "Exit inventory");
    StartExitInventory();
  });
  Show(ToolBarPrompt);
  FadeIn();
}

void TutorialSystem::StartExitInventory() {
  _step = 7;
  AdsGateOff();
  GameObject* exit = _exitInventory ? &_exitInventory->GetGameObject() : nullptr;
  Highlight(exit);
  // On desktop the inventory may be left without its button too: leaving it is the step.
  AwaitTap(_exitInventory, [this] { return !InventoryOpen(); }, [this, exit] {
    AdsGateOff();
    RemoveHighlight(exit);
    Track("5", "Place block");
    StartPlaceBlock();
  });
  Show(ExitInventoryPrompt);
  FadeIn();
}

void TutorialSystem::StartPlaceBlock() {
  _step = 8;
  // The action is set to Block first, so that the player's next act in the world can place one.
  if (_player) _player->SetCurrentAction(CurrentAction::Block);
  AdsGateOff();
  Highlight(_swipeAndTabBlock);
  Show(PlacePrompt);
  if (_player) _placeHandler = _player->EventOnPlaceBlock.Add([this] {
    // The handler takes itself off first, so that only the first placed block moves the tutorial
    // on; later ones must not start the hit step again.
    _player->EventOnPlaceBlock.Remove(_placeHandler);
    RemoveHighlight(_swipeAndTabBlock);
    // The two mode buttons take turns: the hit button must be visible before StartHitMode asks for
    // a tap on it.
    if (_changeModeBuildModel) _changeModeBuildModel->GetGameObject().SetActive(false);
    if (_changeModeHit) _changeModeHit->GetGameObject().SetActive(true);
    Track("6", "Toggle change mode to hit");
    StartHitMode();
  });
  FadeIn();
}

void TutorialSystem::StartHitMode() {
  _step = 9;
  StartModeSwitch(_changeModeHit, HitModePrompt, MinePrompt, [this] { StartMine(); });
}

// A mode button to tap (on desktop, its key), then the world area to act on in that mode.
void TutorialSystem::StartModeSwitch(Button* mode, const Prompt& prompt, const Prompt& then, std::function<void()> next) {
  GameObject* button = mode ? &mode->GetGameObject() : nullptr;
  Highlight(button);
  Show(prompt);
  // After the switch the highlight moves from the button to the world area, and next registers the
  // wait for the act itself. The second FadeIn replaces the first if that is still running.
  AwaitTap(mode, ModeKeyPresses(mode), [this, button, then, next = std::move(next)] {
    Highlight(_swipeAndTabBlock);
    Show(then);
    RemoveHighlight(button);
    next();
    FadeIn();
  });
  FadeIn();
}

void TutorialSystem::StartMine() {
  if (!_player) return;
  _hitHandler = _player->EventOnHitBlock.Add([this] {
    _player->EventOnHitBlock.Remove(_hitHandler);
    RemoveHighlight(_swipeAndTabBlock);
    // Removes all listeners of the hit button, not only those of the tutorial; the button is
    // hidden just below.
    if (_changeModeHit) _changeModeHit->OnClick.RemoveAllListeners();
    // Hidden since the place step, the build button has to be back before StartBuildMode
    // highlights it.
    if (_changeModeBuildModel) _changeModeBuildModel->GetGameObject().SetActive(true);
    if (_changeModeHit) _changeModeHit->GetGameObject().SetActive(false);
    Track("7", "Toggle change mode to autobuilding");
    StartBuildMode();
  });
}

void TutorialSystem::StartBuildMode() {
  _step = 10;
  StartModeSwitch(_changeModeBuildModel, BuildModePrompt, BuildPrompt, [this] { StartBuild(); });
}

// A see-through block a few steps ahead, turned into view, is the build step's ghost.
void TutorialSystem::StartBuild() {
  if (!_player) return;
  Transform& body = _player->GetTransform();
  const Vector3 ahead = body.Position() + body.Forward() * BuildStepDistance;
  // Placing takes world coordinates, so the scene position is converted here, while LookTarget
  // below gets the scene position itself.
  if (_world && _world->BlockTypes().IsValid(_transBlock))
    _world->VoxelPlace(FloatingOrigin::SceneToWorld(ahead), _world->BlockTypes().At(_transBlock), false, true);
  else
    Log::Warning("Tutorial: no see-through block for the build step");
  _player->MouseLook.LookTarget(ahead, body);
  // Registered even when no block could be placed, so a build still ends the step.
  _buildHandler = _player->EventOnDoBuild.Add([this] {
    _player->EventOnDoBuild.Remove(_buildHandler);
    RemoveHighlight(_swipeAndTabBlock);
    StartOpenShop();
  });
}

void TutorialSystem::StartOpenShop() {
  _step = 11;
  AdsGateOff();
  GameObject* button = _shopBuilding ? &_shopBuilding->GetGameObject() : nullptr;
  Highlight(button, false);
  Track("8", "Select shop building");
  // The last prompt asked for the build step; this one says what to do now.
  Show(OpenShopPrompt);
  AwaitTap(_shopBuilding, [this] { return ShopOpen(); }, [this, button] {
    RemoveHighlight(button);
    Show(ShopPrompt);
    StartSequence(BackFromShopLater());
  });
  FadeIn();
}

Sequence TutorialSystem::BackFromShopLater() {
  // The step number changes before the wait, but the way back is highlighted only after it, which
  // leaves the player time to look at the shop.
  _step = 12;
  co_await WaitForSeconds{ShopLookDelay};
  StartBackFromShop();
}

void TutorialSystem::StartBackFromShop() {
  AdsGateOff();
  GameObject* button = _shopBuildingGoBack ? &_shopBuildingGoBack->GetGameObject() : nullptr;
  Highlight(button, false);
  Show(BackPrompt);
  // On desktop a shop already closed during the delay ends this step at the first check.
  AwaitTap(_shopBuildingGoBack, [this] { return !ShopOpen(); }, [this, button] {
    RemoveHighlight(button);
    Complete();
  });
  FadeIn();
}

void TutorialSystem::Complete() {
  _step = 13;
  if (_changeModeBuildModel) _changeModeBuildModel->OnClick.RemoveAllListeners();
  Show(DonePrompt);
  Track("9", "Complete tutorial");
  StartSequence(CloseLater());
  // Granted now and not when the closing wait ends, so a player who leaves by the exit button
  // during that wait keeps the reward.
  GrantReward();
}

Sequence TutorialSystem::CloseLater() {
  // The exit button lets the player go before the delay is over.
  if (_exitTutorial) _exitTutorial->GetGameObject().SetActive(true);
  co_await WaitForSeconds{ClosingDelay};
  LeaveForWorld();
}

// The data manager saves the coins as it adds them; the tutorial's writes its saves at once, so
// the world scene finds the reward in the file.
void TutorialSystem::GrantReward() {
  if (_rewardGranted) return;
  _rewardGranted = true;
  if (_dataManager) _dataManager->AddCoin(RewardGold, TypeCoin::Gold);
  if (_effectGold && _goldPosition) {
    // Puts the effect back at its anchor before it flies to _goldPosition.
    if (auto* rect = _effectGold->GetComponent<RectTransform>()) rect->AnchoredPosition = {};
    CoinFlyEffect::Play(*_effectGold, *_goldPosition);
  }
}

// Skip, the exit button and the end of the closing wait all come here; the first one leaves.
void TutorialSystem::LeaveForWorld() {
  // A click during the closing wait and the end of that wait would otherwise load the scene twice.
  // No reward is given here, so skipping before Complete brings none.
  if (_leaving) return;
  _leaving = true;
  // Pending pauses are stopped so that no later step starts while the world scene loads.
  StopAllSequences();
  if (Engine* engine = GetEngine()) Loader::Load(engine->Scenes(), Loader::Scene::World);
}

}  // namespace Stonemere
