#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "data/CurrentAction.h"
#include "input/InputController.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/voxel/VoxelHit.h"
#include "platform/voxel/WorldInputBase.h"

namespace Stonemere {

class Camera;
class VoxelWorld;

// The input state record the rest of the game reads once per frame, and the per-frame contract
// that fills it through the concrete controller (keyboard and mouse, or touch).
//
// Per frame, while Initialized: the update (execution order −100, before every other component)
// zeroes the axes when input is off, skips the first frame after Init, and otherwise calls
// UpdateInputState; the end-of-frame step calls LatedUpdateInputState, which clears the
// one-frame flags before the other components' end-of-frame steps run. Action callbacks arrive
// earlier still, in the engine's input stage.
//
// Screen positions and deltas are pixels of the window's drawable area, origin top left, y down.
class InputControllerBase : public WorldInputBase {
 public:
  static constexpr int ExecutionOrderValue = -100;
  // How the voxel under the pointer is marked.
  static constexpr Color TargetHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float TargetHighlightEdgeWidth = 10.0f;
  // A target a tap would not reach is marked dimmer and thinner, so the mark never promises more
  // than a click does.
  static constexpr Color OutOfReachHighlightColor{0.55f, 0.55f, 0.55f, 1.0f};
  static constexpr float OutOfReachHighlightEdgeWidth = 5.0f;

  InputControllerBase();

  // ---- Input state, in declaration order ----
  Vector2 MoveInputAxis;               // x sideways, y forward; each −1 … 1
  bool anyAxisButtonPressed = false;   // MoveInputAxis is not exactly zero this frame
  bool Jump = false;                   // a jump request; the player clears it when it jumps
  Vector2 CurrentRotateDeltaInput;     // look delta of this frame
  float MouseScrollWheel = 0.0f;       // vertical scroll of the last scroll event
  Vector2 ScreenPosition;              // pointer position the targeting ray goes through
  bool Focused = true;                 // input aims at the world; taps and holds count only then
  bool AnyKey = false;                 // some key went down this frame
  bool DoHold() const { return _doHold; }  // a hold this frame (mine repeatedly)
  void DoHold(bool value) { _doHold = value; }
  bool DoTap() const { return _doTap; }    // a tap or click on the world this frame
  void DoTap(bool value) { _doTap = value; }
  // The controller delivers input; off until Init. Separate from the component's own flag:
  // the frame step still runs (and zeroes the axes) while it is off.
  virtual bool enabled() const { return _inputEnabled; }
  virtual void enabled(bool value) { _inputEnabled = value; }
  VoxelHit TargetVoxelHitInfo;         // the last targeting ray's hit
  int TargetHitLayerMask = -1;         // layers the targeting ray may hit (set by the scene)
  bool TargetOnBlock = false;          // the last targeting ray hit a voxel
  bool TargetInReach = false;          // and a tap would reach it (as TargetReach answers)
  // Whether a tap would reach a target; set by the scene to the player's answer. Unset, every
  // target counts as reachable.
  std::function<bool(const VoxelHit&)> TargetReach;
  // One-frame flags (raised during the frame, cleared at its end) and held flags.
  bool ActionTesting = false;
  bool ActionBuildModel = false;
  bool ActionPreviewModel = false;
  bool SaveGame = false;
  bool BoxFirst = false;
  bool BoxSecond = false;
  bool BoxThree = false;
  bool ActionToolSaveModel = false;
  bool FlyUpward = false;  // held
  bool FlyDown = false;    // held
  bool ToggleFly = false;
  bool ActionLoadModel = false;
  bool ActiveCursor = false;
  bool Initialized = false;  // Initialize's answer at Init; nothing runs per frame while false

  // ---- Operations, in slot order ----
  virtual bool Initialize() { return true; }
  virtual void UpdateInputState() = 0;
  virtual void LatedUpdateInputState() = 0;
  // Called once by the voxel world when it makes this controller its input.
  void Init() override;
  // The main camera's ray through ScreenPosition.
  virtual Ray GetCameraRay() const;
  virtual void HandleFly(bool /*isFlying*/) {}
  virtual void SetProgressBuilding(int /*amount*/, int /*total*/) {}
  virtual void DeactiveProgressBuilding() {}

  // Push the inventory or the building shop on the screen stack (even when already open).
  void ToggleInventory();
  void ToggleBuildingShop();

  // The world engine's button queries: no button ever reports here.
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;
  bool GetButtonClick(std::string_view button) const;

  InputController* GetInputController() const { return _inputController.get(); }
  // The input system of its engine; without one, an idle system of its own that no frame feeds
  // (headless runs and tests that make none), so the controls still enable and stay quiet.
  InputSystem& Input() const;

  // Scene-authored: the screens some keys and buttons open. The input sits below the interface,
  // so these are links the scene builder sets, each pushing its screen onto the screen stack;
  // an unset link opens nothing.
  std::function<void()> _inventoryManager;
  std::function<void()> _buildingShop;
  std::function<void()> _settingPanel;
  // What the controls ask of the player controller, set by the scene that builds the player (the
  // input sits below the player and never looks it up). Unset, a control does nothing, except
  // the interacting switch, which then applies its effect here (cursor lock and focus).
  struct PlayerLink {
    std::function<void()> ChangeModeCamera;
    std::function<void(bool)> ToggleMiniMap;
    std::function<void(bool)> SetInteracting;
    std::function<CurrentAction()> GetCurrentAction;
    std::function<void(CurrentAction)> SetCurrentAction;
    std::function<void(int direction)> StepLayerView;  // PageUp +1, PageDown -1
  };
  PlayerLink Player;
  // The HUD's bar of the building under construction, set by the scene that builds the HUD
  // (the input sits below the interface). Unset, the building code's reports go nowhere.
  struct ProgressLink {
    std::function<void(int amount, int total)> Show;
    std::function<void()> Hide;
  };
  ProgressLink Progress;
  // The scene wires one controller; the other one the world may switch to takes the same links.
  void TakeSceneLinks(const InputControllerBase& from);
  // Whether a screen other than the play HUD is on top of the screen stack; unset, none is.
  std::function<bool()> ScreenOverHud;
  // The world the targeting ray is cast into; the scene builder links it.
  VoxelWorld* World() const { return _env; }
  void SetWorld(VoxelWorld* world) { _env = world; }

  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Opens a screen when the scene has linked it.
  static void PushScreen(const std::function<void()>& screen);
  // Aims the targeting ray at ScreenPosition and records what it hits.
  void CastTargetingRay();

  std::unique_ptr<InputController> _inputController;  // made by the concrete controller
  VoxelWorld* _env = nullptr;
  Camera* _camera = nullptr;
  int _rangeTargetHit = 100;
  bool _ignoreThisFrame = false;

 private:
  std::unique_ptr<InputSystem> _idleInput = std::make_unique<InputSystem>();
  bool _doHold = false;
  bool _doTap = false;
  bool _inputEnabled = false;
};

}  // namespace Stonemere
