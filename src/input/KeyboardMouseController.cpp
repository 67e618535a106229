#include "input/KeyboardMouseController.h"

#include "data/SaveSystem.h"
#include "input/ControlSettings.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"

namespace Stonemere {

void KeyboardMouseController::Init() {
  InputControllerBase::Init();
  if (!_inputController) {
    _inputController = std::make_unique<InputController>(Input());
    RegisterHandlers();
    if (!SaveSystem::PersistentDataPath().empty()) {
      const ControlSettings settings = ControlSettings::Load(SaveSystem::PersistentDataPath() / ControlSettings::FileName);
      MouseSensitivity = settings.MouseSensitivity;
      InvertY = settings.InvertY;
    }
  }
  _inputController->Enable();
  Log::Info("Keyboard and mouse controls ready");
}

void KeyboardMouseController::RegisterHandlers() {
  using Context = InputController::CallbackContext;
  InputController& input = *_inputController;
  auto keymap = input.Keymap();
  auto movement = input.Movement();
  auto mouse = input.Mouse();
  auto testing = input.ForTesting();
  auto flag = [](bool& field) { return [&field](const Context&) { field = true; }; };

  movement.Move().Performed.Add([this](const Context& c) { MoveInputAxis = c.ReadValue<Vector2>(); });
  movement.CameraMouse().Performed.Add([this](const Context& c) { MouseInputDelta = c.ReadValue<Vector2>(); });
  movement.MouseScrollWheel().Performed.Add([this](const Context& c) { MouseScrollWheel = c.ReadValue<Vector2>().y; });
  movement.MousePosition().Performed.Add([this](const Context& c) { ScreenPosition = c.ReadValue<Vector2>(); });
  keymap.AnyKey().Performed.Add(flag(AnyKey));
  keymap.KeyJump().Performed.Add([this](const Context&) { FlyUpward = Jump = true; });
  keymap.KeyJump().Canceled.Add([this](const Context&) { FlyUpward = false; });
  keymap.ChangeModeCamera().Performed.Add([this](const Context&) {
    if (Player.ChangeModeCamera) Player.ChangeModeCamera();
  });
  keymap.OpenBuildingShop().Performed.Add([this](const Context&) { ToggleBuildingShop(); });
  keymap.Setting().Performed.Add([this](const Context&) { PushScreen(_settingPanel); });
  keymap.ToggleInventory().Performed.Add([this](const Context&) { ToggleInventory(); });
  keymap.ModeBuildOrHit().Performed.Add([this](const Context&) { SwapBuildAndHit(); });
  keymap.MiniMap().Performed.Add([this](const Context&) {
    if (Player.ToggleMiniMap) Player.ToggleMiniMap(true);
  });
  keymap.ActiveCursor().Performed.Add([this](const Context&) {
    ActiveCursor = true;
    SetInteracting(true);
  });
  keymap.FlyDown().Performed.Add(flag(FlyDown));
  keymap.FlyDown().Canceled.Add([this](const Context&) { FlyDown = false; });
  keymap.ToggleFly().Performed.Add(flag(ToggleFly));
  // Whether a press is the interface's is decided when it goes down: a click on a screen's close
  // button may close the screen before this frame's update looks at the pointer.
  mouse.Right().Performed.Add([this](const Context&) {
    RightMouse = true;
    NotePress(_rightPress);
  });
  mouse.Left().Performed.Add([this](const Context&) {
    LeftMouse = true;
    NotePress(_leftPress);
  });
  mouse.Right().Canceled.Add([this](const Context&) { _rightPress.Released = true; });
  mouse.Left().Canceled.Add([this](const Context&) { _leftPress.Released = true; });
  keymap.BoxFirst().Performed.Add(flag(BoxFirst));
  keymap.BoxSecond().Performed.Add(flag(BoxSecond));
  keymap.BoxThree().Performed.Add(flag(BoxThree));
  keymap.ActionToolSaveModel().Performed.Add(flag(ActionToolSaveModel));
  testing.ActionTesting().Performed.Add(flag(ActionTesting));
  testing.ActionLoadModel().Performed.Add(flag(ActionLoadModel));
}

void KeyboardMouseController::SetProgressBuilding(int amount, int total) {
  if (Progress.Show) Progress.Show(amount, total);
}

void KeyboardMouseController::DeactiveProgressBuilding() {
  if (Progress.Hide) Progress.Hide();
}

void KeyboardMouseController::NotePress(ButtonPress& press) const {
  press.Down = true;
  press.OverInterface = Input().IsPointerOverInterface();
  press.Released = false;
}

void KeyboardMouseController::SetInteracting(bool interacting) {
  if (Player.SetInteracting) {
    Player.SetInteracting(interacting);
    return;
  }
  Input().SetCursorLocked(!interacting);
  Focused = !interacting;
}

void KeyboardMouseController::SwapBuildAndHit() {
  if (!Player.GetCurrentAction || !Player.SetCurrentAction) return;
  const CurrentAction action = Player.GetCurrentAction();
  if (action == CurrentAction::Hit) Player.SetCurrentAction(CurrentAction::Build);
  else if (action == CurrentAction::Build) Player.SetCurrentAction(CurrentAction::Hit);
}

bool KeyboardMouseController::PlacingBuilding() const {
  return Player.GetCurrentAction && Player.GetCurrentAction() == CurrentAction::PreviewBuilding;
}

void KeyboardMouseController::FollowPlacing(bool placing) {
  if (placing != _placing) SetInteracting(placing);
  _placing = placing;
  // The cursor is free, yet clicks on the ground are the preview's.
  if (placing) Focused = true;
}

void KeyboardMouseController::UpdateInputState() {
  // A screen over the play HUD needs the pointer: it frees the cursor as Alt does, once, when it
  // opens; the next click on the world takes the cursor back.
  const bool screenOverHud = ScreenOverHud && ScreenOverHud();
  if (screenOverHud && !_screenOverHud) SetInteracting(true);
  _screenOverHud = screenOverHud;
  FollowPlacing(PlacingBuilding());
  // The pointer itself, not the position action's last report: a locked cursor rests at the
  // centre, which the action never reports when the pointer was already there as it started.
  ScreenPosition = Input().GetMouse().Position().Value();
  if (LeftMouse) {
    Log::Info(std::string("Left click over the interface: ") + (_leftPress.OverInterface ? "yes" : "no"));
    if (!_leftPress.OverInterface) {
      DoTap(true);
      if (!_placing) SetInteracting(false);
      Log::Info("Tap");
    }
  }
  if (RightMouse && !_rightPress.OverInterface && !_placing) DoHold(true);
  anyAxisButtonPressed = MoveInputAxis.x != 0.0f || MoveInputAxis.y != 0.0f;
  // The pointer's way to a button and along it while pressed is the interface's, not a look.
  const bool orbiting = _rightPress.Down && !_rightPress.OverInterface;
  if (_leftPress.OverInterface || _rightPress.OverInterface || (_placing && !orbiting))
    CurrentRotateDeltaInput = {};
  else
    CurrentRotateDeltaInput = {MouseInputDelta.x * MouseSensitivity, MouseInputDelta.y * MouseSensitivity * (InvertY ? -1.0f : 1.0f)};
  CastTargetingRay();
  StepLayerViewOnPress();
}

void KeyboardMouseController::StepLayerViewOnPress() {
  const char* keys[2] = {"pageUp", "pageDown"};
  for (int i = 0; i < 2; ++i) {
    const InputControl* key = Input().GetKeyboard().FindKey(keys[i]);
    const bool down = key && key->IsPressed();
    if (down && !_layerKeyDown[i] && Player.StepLayerView) Player.StepLayerView(i == 0 ? 1 : -1);
    _layerKeyDown[i] = down;
  }
}

void KeyboardMouseController::LatedUpdateInputState() {
  DoTap(false);
  RightMouse = LeftMouse = false;
  // A press ends with the frame of its release, so that frame's motion is not a look either.
  for (ButtonPress* press : {&_leftPress, &_rightPress})
    if (press->Released) *press = {};
  ActionTesting = ToggleFly = ActionLoadModel = ActiveCursor = AnyKey = false;
  DoHold(false);
  BoxFirst = BoxSecond = BoxThree = ActionToolSaveModel = false;
}

}  // namespace Stonemere
