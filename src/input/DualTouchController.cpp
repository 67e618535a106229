/*
 * Gathers touches, keys and on-screen buttons into the flags and vectors that stand for the
 * player's input. Callbacks note presses and drags as they come; UpdateInputState then decides
 * which finger looks around and whether it is holding, and a release goes through ResetAction,
 * which may make it a tap. LatedUpdateInputState clears the one-frame flags, so it has to run
 * after they have been read. Touch 0 has precedence while both touches are in use.
 */
#include "input/DualTouchController.h"

#include "input/TouchJoystick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/AppEventTracker.h"

namespace Stonemere {

namespace {
constexpr float PopScale = 1.2f;
constexpr float PopSeconds = 0.01f;
constexpr float ShrinkSeconds = 0.1f;
constexpr float GrowSeconds = 0.1f;
constexpr float ProgressShownSeconds = 10.0f;
constexpr auto Opened = Analytics::Feature_FORCE_POPUP::ACTION_NAME::_open;

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

GameObject* ObjectOf(Button* button) { return button ? &button->GetGameObject() : nullptr; }
}  // namespace

bool DualTouchController::Initialize() {
  if (_touchJoystick) _touchJoystick->EnableJoystick = true;
  Log::Info("Touch controls ready");
  return true;
}

void DualTouchController::Awake() { RegisterButtons(); }

void DualTouchController::OnEnable() {
  // The controller is made once and kept, so enabling again does not register the handlers a
  // second time.
  if (!_inputController) {
    _inputController = std::make_unique<InputController>(Input());
    RegisterHandlers();
  }
  _inputController->Enable();
}

void DualTouchController::OnDisable() {
  ForgetTouches();
  InputControllerBase::OnDisable();
}

void DualTouchController::EnableInputController() {
  if (_inputController) _inputController->Enable();
}

void DualTouchController::DisableInputController() {
  ForgetTouches();
  if (_inputController) _inputController->Disable();
}

// The touches down as the controls stop listening end without a tap (their presses are
// cancelled), and their last drag is no look for the frames while a screen is open.
void DualTouchController::ForgetTouches() {
  _touchZero = _touchOne = _toggleZero = _toggleOne = false;
  _deltaInputVectorZero = _deltaInputVectorOne = {};
  CurrentRotateDeltaInput = {};
  DoHold(false);
}

void DualTouchController::RegisterHandlers() {
  using Context = InputController::CallbackContext;
  InputController& input = *_inputController;
  auto movement = input.Movement();
  auto keymap = input.Keymap();
  // The handler keeps a reference to the member it sets, so it must not outlive this object, which
  // owns the input controller.
  auto flag = [](bool& field) { return [&field](const Context&) { field = true; }; };
  movement.Move().Performed.Add([this](const Context& c) { _moveInputAxisByKeyboard = c.ReadValue<Vector2>(); });
  movement.CameraZero().Performed.Add([this](const Context& c) { _deltaInputVectorZero = c.ReadValue<Vector2>(); });
  movement.CameraOne().Performed.Add([this](const Context& c) { _deltaInputVectorOne = c.ReadValue<Vector2>(); });
  movement.TouchPressZero().Started.Add([this](const Context&) {
    ScreenPosition = TouchPosition(0);
    // Only noted here; the next UpdateInputState finds out whether the finger is on the world or
    // on the interface.
    _touchZero = true;
    _startTime = Time::TimeSinceStart();
  });
  movement.TouchPressZero().Canceled.Add([this](const Context&) { ResetAction(0); });
  movement.TouchPressOne().Started.Add([this](const Context&) {
    ScreenPosition = TouchPosition(1);
    _touchOne = true;
    _startTime = Time::TimeSinceStart();
  });
  movement.TouchPressOne().Canceled.Add([this](const Context&) { ResetAction(1); });
  keymap.SaveGame().Performed.Add(flag(SaveGame));
  input.ForTesting().ActionTesting().Performed.Add(flag(ActionTesting));
  keymap.KeyBuild().Performed.Add(flag(ActionBuildModel));
  keymap.PreviewModel().Performed.Add(flag(ActionPreviewModel));
}

void DualTouchController::Click(Button* button, std::function<void()> action) {
  if (button) button->OnClick.Add(std::move(action));
}

void DualTouchController::Sound() const {
  if (PlayAudio) PlayAudio(ClickSound);
}

void DualTouchController::RegisterButtons() {
  Click(_buttonJump, [this] { Jump = true; });
  Click(_buttonActiveFly, [this] { ToggleFly = true; });
  Click(_buttonDeactiveFly, [this] { ToggleFly = true; });
  Click(_buttonChangeView, [this] {
    if (Player.ChangeModeCamera) Player.ChangeModeCamera();
    Sound();
  });
  Click(_buttonBuildingModel, [this] { ActionBuildModel = true; });
  Click(_buttonBuildingShop, [this] {
    Analytics::AppEventTracker::PushActionPopup("Open building shop", "_buttonBuildingShop", Opened);
    ToggleBuildingShop();
    Sound();
  });
  Click(_buttonBuilding, [this] {
    if (Player.SetCurrentAction) Player.SetCurrentAction(CurrentAction::Build);
    // Mode 1 puts the hit button in place of the build button and mode 2 the reverse, so the
    // button on show is the one for the other mode.
    HandleMode(1);
  });
  Click(_buttonHit, [this] {
    if (Player.SetCurrentAction) Player.SetCurrentAction(CurrentAction::Hit);
    DeactiveProgressBuilding();
    HandleMode(2);
  });
  Click(_buttonSetting, [this] {
    Analytics::AppEventTracker::PushActionPopup("Open Setting", "_buttonSetting", Opened);
    Sound();
    PushScreen(_settingPanel);
  });
  const auto miniMap = [this](const char* placement, bool open) {
    // Handed to ShowAdUnit as the work to do afterwards, so it holds its own copy of the open
    // flag. With no ad unit set it runs at once.
    auto done = [this, open] {
      if (Player.ToggleMiniMap) Player.ToggleMiniMap(open);
      Sound();
    };
    if (ShowAdUnit) ShowAdUnit(placement, done);
    else done();
  };
  // The helper is local to this method, so each button's handler takes a copy of it.
  Click(_buttonOpenMiniMap, [miniMap] { miniMap("Open Mini Map", true); });
  Click(_buttonCloseMiniMap, [miniMap] { miniMap("Close Mini Map", false); });
}

Vector2 DualTouchController::TouchPosition(int touchIndex) const {
  if (!_inputController) return {};
  auto movement = _inputController->Movement();
  return (touchIndex == 0 ? movement.TouchPositionZero() : movement.TouchPositionOne()).ReadValue<Vector2>();
}

bool DualTouchController::TouchDown(int touchIndex) const {
  return Input().GetTouchscreen().FindFinger(touchIndex) != nullptr;
}

void DualTouchController::SetStateTouch(int touchIndex) {
  if (touchIndex != 0 && touchIndex != 1) return;
  // The finger in the touch's own slot: the first finger down is touch 0 and a second one
  // touch 1 for as long as they stay down, whichever lifts first.
  if (!TouchDown(touchIndex)) return;
  // UpdateInputState asks this once per press, so a finger that went down on the interface does
  // not start to look around by sliding off it.
  const bool inUse = !Input().IsTouchOverInterface(touchIndex);
  (touchIndex == 0 ? _toggleZero : _toggleOne) = inUse;
}

void DualTouchController::LookWith(Vector2 delta, Vector2 position, const char* debugLine) {
  // Touch deltas are measured y down; the look takes y up, as for the mouse.
  CurrentRotateDeltaInput = {delta.x, -delta.y};
  ScreenPosition = position;
  CastTargetingRay();
  if (_debug) _debug->Text += debugLine;
}

bool DualTouchController::HoldsToMine() const {
  if (!Player.GetCurrentAction || Player.GetCurrentAction() != CurrentAction::Hit) return false;
  // UpdateInputState gets here only with a touch in use, so when it is not touch 0 it is touch 1.
  const int slot = _toggleZero ? 0 : 1;
  const Finger* finger = Input().GetTouchscreen().FindFinger(slot);
  // Uses the finger's own start time on the unscaled clock, so slowed or paused game time does not
  // delay the hold. The threshold is the one below which ResetAction sees a tap.
  return finger && Time::UnscaledTimeSinceStart() - finger->StartTime >= TapSeconds;
}

void DualTouchController::UpdateInputState() {
  anyAxisButtonPressed = MoveInputAxis.x != 0.0f || MoveInputAxis.y != 0.0f;
  // New presses are settled before the look is chosen, so a finger on the world takes effect in
  // this same frame.
  if (_touchZero) {
    _touchZero = false;
    SetStateTouch(0);
  }
  if (_touchOne) {
    _touchOne = false;
    SetStateTouch(1);
  }
  if (_debug) _debug->Text.clear();
  if (_toggleZero) {
    LookWith(_deltaInputVectorZero, TouchPosition(0), "Zero in use!\n");
  } else if (_toggleOne) {
    LookWith(_deltaInputVectorOne, TouchPosition(1), "One in use!\n");
  } else {
    // This path returns without touching the hold flag, which is cleared by ResetAction on release
    // and by ForgetTouches.
    if (_env) _env->HideVoxelHighlight();
    CurrentRotateDeltaInput = {};
    return;
  }
  // A finger kept on the world while mining mines on where it points.
  const bool holding = HoldsToMine();
  // The old flag is read before it is overwritten, so the log gets one line when a hold begins,
  // not one a frame.
  if (holding && !DoHold()) Log::Info("Hold");
  DoHold(holding);
}

void DualTouchController::ResetAction(int typeTouch) {
  if (typeTouch != 0 && typeTouch != 1) return;
  bool& inUse = typeTouch == 0 ? _toggleZero : _toggleOne;
  const double duration = Time::TimeSinceStart() - _startTime;
  // The in-use flag must be read before it is cleared below: it keeps a press on the interface
  // from counting as a tap in the world.
  if (duration < TapSeconds && inUse) {
    DoTap(true);
    Log::Info("Tap");
  }
  inUse = false;
  DoHold(false);
}

void DualTouchController::LatedUpdateInputState() {
  // The tap set by ResetAction lasts until this call, as do the button and key flags listed here.
  DoTap(false);
  ToggleFly = ActionTesting = ActionBuildModel = ActionPreviewModel = SaveGame = false;
}

void DualTouchController::UpdateMoveInputAxis(Vector2 moveInputAxis) {
  const bool atRest = moveInputAxis.SqrMagnitude() < 1e-10f;
  // The axis passed in wins unless it is at rest: (0.3, 0) is used as it is, while (0, 0) with the
  // keyboard at (0, 1) gives (0, 1).
  MoveInputAxis = atRest && _moveInputAxisByKeyboard.Magnitude() != 0.0f ? _moveInputAxisByKeyboard : moveInputAxis;
}

// The outgoing object swells to 1.2 in 0.01 seconds and shrinks to nothing in 0.1; only then do
// the two change places and the incoming one grows to full size.
void DualTouchController::SwapPair(GameObject* shown, GameObject* next) {
  TweenManager* tweens = TweensOf(*this);
  RectTransform* from = shown ? shown->GetComponent<RectTransform>() : nullptr;
  RectTransform* to = next ? next->GetComponent<RectTransform>() : nullptr;
  // Runs after this method has returned when tweens are used, so it captures copies of the
  // pointers. An object hidden by an earlier animated swap was left at scale zero, so showing it
  // is not enough: its scale must come back to one.
  const auto finish = [shown, next, to, tweens] {
    SetShown(shown, false);
    SetShown(next, true);
    if (!to) return;
    if (tweens) tweens->Scale(*to, Vector3::One(), GrowSeconds);
    else to->LocalScale = Vector3::One();
  };
  // With nothing to animate, or no tween manager, the swap happens immediately.
  if (!tweens || !from) return finish();
  const Vector3 pop{PopScale, PopScale, PopScale};
  tweens->Scale(*from, pop, PopSeconds).OnComplete([tweens, from, finish] {
    tweens->Scale(*from, Vector3{}, ShrinkSeconds).OnComplete(finish);
  });
}

void DualTouchController::HandleMode(int mode) {
  if (mode != 1 && mode != 2) return;
  // Tweens still running from an earlier swap are stopped first, or they would go on scaling the
  // same buttons against the new ones.
  if (TweenManager* tweens = TweensOf(*this))
    for (Button* button : {_buttonBuilding, _buttonHit})
      if (RectTransform* rect = button ? button->GetGameObject().GetComponent<RectTransform>() : nullptr)
        tweens->StopTweens(rect);
  if (mode == 1) SwapPair(ObjectOf(_buttonBuilding), ObjectOf(_buttonHit));
  else SwapPair(ObjectOf(_buttonHit), ObjectOf(_buttonBuilding));
}

void DualTouchController::HandleFly(bool isFlying) {
  if (TweenManager* tweens = TweensOf(*this))
    for (GameObject* object : {ObjectOf(_buttonActiveFly), _joystickFly})
      if (RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr) tweens->StopTweens(rect);
  if (isFlying) SwapPair(ObjectOf(_buttonActiveFly), _joystickFly);
  else SwapPair(_joystickFly, ObjectOf(_buttonActiveFly));
  // The jump button is switched directly, outside the animated pair, and is hidden for as long as
  // the player flies.
  SetShown(ObjectOf(_buttonJump), !isFlying);
}

void DualTouchController::SetProgressBuilding(int amount, int total) {
  if (Progress.Show) Progress.Show(amount, total);
}

void DualTouchController::DeactiveProgressBuilding() {
  if (Progress.Hide) Progress.Hide();
}

Sequence DualTouchController::CountDownShowProgressBuilding() {
  // The rest runs 10 seconds later on this same object, which must still exist by then.
  co_await WaitForSeconds{ProgressShownSeconds};
  DeactiveProgressBuilding();
}

}  // namespace Stonemere
