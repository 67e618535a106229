/*
 * Runs the per-frame skeleton that concrete controllers plug into: Init arms it, Update hands over
 * to UpdateInputState and LateUpdate to LatedUpdateInputState. ScreenPosition has to be current
 * before CastTargetingRay runs, because GetCameraRay builds the ray from it. The cast then leaves
 * the hit and its two flags in the shared state and marks the voxel.
 */
#include "input/InputControllerBase.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

InputControllerBase::InputControllerBase() { SetExecutionOrder(ExecutionOrderValue); }

void InputControllerBase::Init() {
  Initialized = Initialize();
  enabled(true);
  // The first Update after Init consumes this flag and returns before UpdateInputState.
  _ignoreThisFrame = true;
  _camera = Camera::Main(*this);
}

InputSystem& InputControllerBase::Input() const {
  InputSystem* system = InputOf(*this);
  return system ? *system : *_idleInput;
}

Ray InputControllerBase::GetCameraRay() const {
  // Falls back to a fresh lookup when Init found no camera; the result is not stored, so the
  // lookup repeats on each call until Init runs again.
  Camera* camera = _camera ? _camera : Camera::Main(*this);
  if (!camera) return Ray({0, 0, 0}, {0, 0, 1});
  return camera->ScreenPointToRay(ScreenPosition, Input().ScreenSize());
}

void InputControllerBase::PushScreen(const std::function<void()>& screen) {
  if (screen) screen();
}

void InputControllerBase::ToggleInventory() { PushScreen(_inventoryManager); }
void InputControllerBase::ToggleBuildingShop() { PushScreen(_buildingShop); }

// Overwrites each link, so one that is unset in the source becomes unset here too. Input state,
// the camera and the action set stay this controller's own.
void InputControllerBase::TakeSceneLinks(const InputControllerBase& from) {
  _inventoryManager = from._inventoryManager;
  _buildingShop = from._buildingShop;
  _settingPanel = from._settingPanel;
  ScreenOverHud = from.ScreenOverHud;
  TargetReach = from.TargetReach;
  TargetHitLayerMask = from.TargetHitLayerMask;
  Player = from.Player;
  Progress = from.Progress;
  _env = from._env;
}

bool InputControllerBase::GetButton(std::string_view) const { return false; }
bool InputControllerBase::GetButtonDown(std::string_view) const { return false; }
bool InputControllerBase::GetButtonUp(std::string_view) const { return false; }
bool InputControllerBase::GetButtonClick(std::string_view) const { return false; }

void InputControllerBase::Update() {
  if (!Initialized) return;
  // There is no return in this branch: UpdateInputState still runs while input is off.
  if (!enabled()) {
    MoveInputAxis = {};
    CurrentRotateDeltaInput = {};
    MouseScrollWheel = 0.0f;
  }
  if (_ignoreThisFrame) {
    _ignoreThisFrame = false;
    return;
  }
  UpdateInputState();
}

void InputControllerBase::LateUpdate() {
  if (Initialized) LatedUpdateInputState();
}

// The action set is on whenever the controller is.
void InputControllerBase::OnEnable() {
  // The action set may not exist yet when the component is enabled, which is why
  // KeyboardMouseController::Init also enables it after creating it.
  if (_inputController) _inputController->Enable();
}

void InputControllerBase::OnDisable() {
  if (_inputController) _inputController->Disable();
}

void InputControllerBase::CastTargetingRay() {
  if (!_env) {
    TargetVoxelHitInfo = {};
    TargetOnBlock = TargetInReach = false;
    return;
  }
  const Ray ray = GetCameraRay();
  // Only the origin is converted from scene to world coordinates; the direction is passed as it
  // is.
  _env->RayCast(FloatingOrigin::SceneToWorld(ray.origin), ray.direction, TargetVoxelHitInfo, float(_rangeTargetHit), 0,
                ColliderFilter::IgnorePlayer, TargetHitLayerMask, false);
  TargetOnBlock = TargetVoxelHitInfo.VoxelIndex >= 0;
  // TargetReach is asked only after a hit, so it never receives a miss.
  TargetInReach = TargetOnBlock && (!TargetReach || TargetReach(TargetVoxelHitInfo));
  if (TargetInReach || !TargetOnBlock)
    _env->HighlightVoxel(TargetVoxelHitInfo, TargetHighlightColor, TargetHighlightEdgeWidth);
  else
    _env->HighlightVoxel(TargetVoxelHitInfo, OutOfReachHighlightColor, OutOfReachHighlightEdgeWidth);
}

}  // namespace Stonemere
