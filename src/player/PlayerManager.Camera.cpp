// The player's views: first and third person, the mini-map, the body turn and the crosshair.
#include <cmath>

#include "input/InputControllerBase.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/AnimatorHandler.h"
#include "player/PlayerManager.h"

namespace Stonemere {

float PlayerManager::Yaw360(const Quaternion& rotation) { return Mathf::Repeat(rotation.EulerAngles().y, 360.0f); }

// Any mode other than third person shows the first-person model.
void PlayerManager::ShowModels() {
  const bool third = ModeCamera == Stonemere::ModeCamera::ThirdPerson;
  if (_modelFirstPerson) _modelFirstPerson->SetActive(!third);
  if (_modelThirdPerson) _modelThirdPerson->SetActive(third);
}

// Both directions keep the same order: read the animation state from the old model, switch camera
// and model, then play that state on the new model. ModeCamera must change before ShowModels,
// which picks the model by it.
void PlayerManager::ChangeModeCamera() {
  Transform& character = GetTransform();
  if (ModeCamera == Stonemere::ModeCamera::FirstPerson) {
    if (_animatorHandler) _animatorHandler->SetHashName(Stonemere::ModeCamera::FirstPerson);
    const float yaw = Yaw360(Quaternion::LookRotation(character.Forward()));
    if (_orbitCamera) {
      _orbitCamera->YAxisValue = 0.5f;
      // The orbit starts from the way the body faces, so the view keeps its heading across the
      // switch.
      _orbitCamera->XAxisValue = yaw;
    }
    if (_virtualCameraThirdPerson) _virtualCameraThirdPerson->SetActive(true);
    _virtualCamera = _virtualCameraThirdPerson;
    ParentCameraUnder(_virtualCamera);
    if (_orbitCamera) _orbitCamera->Place();
    if (_virtualCameraFirstPerson) _virtualCameraFirstPerson->SetActive(false);
    ModeCamera = Stonemere::ModeCamera::ThirdPerson;
    ShowModels();
    // Only the yaw is kept, so the body stands upright. With a rigidbody the turn goes through it
    // rather than the transform.
    const Quaternion heading = Quaternion::Euler(0.0f, Yaw360(character.Rotation()), 0.0f);
    if (_rigidbody)
      _rigidbody->SetRotation(heading);
    else
      character.SetRotation(heading);
    // A swing interrupted by the switch may not reach its ResetHit event, which would leave
    // hitting blocked.
    _canHit = true;
    if (_animatorHandler) _animatorHandler->PlayTargetAnimation(Stonemere::ModeCamera::ThirdPerson);
    return;
  }
  if (_animatorHandler) _animatorHandler->SetHashName(Stonemere::ModeCamera::ThirdPerson);
  if (_virtualCameraFirstPerson) _virtualCameraFirstPerson->SetActive(true);
  _virtualCamera = _virtualCameraFirstPerson;
  ParentCameraUnder(_virtualCamera);
  if (_virtualCameraThirdPerson) _virtualCameraThirdPerson->SetActive(false);
  ModeCamera = Stonemere::ModeCamera::FirstPerson;
  ShowModels();
  const Vector3 forward = character.Forward();
  // The target is level with the character, so the first-person look starts with no pitch and the
  // body's heading.
  MouseLook.LookTarget(character.Position() + Vector3{forward.x, 0.0f, forward.z}, character);
  // Applied at once, because HandleRotationFirstPerson turns the body towards this camera and
  // would otherwise follow its old rotation.
  if (_virtualCamera) _virtualCamera->GetTransform().SetRotation(Quaternion::Euler(MouseLook.XRotation(), MouseLook.YRotation(), 0.0f));
  _canHit = true;
  if (_animatorHandler) _animatorHandler->PlayTargetAnimation(Stonemere::ModeCamera::FirstPerson);
}

void PlayerManager::ToggleMiniMap(bool isOpen) {
  // Without a mini-map screen there is no close button: the open key closes it again.
  if (isOpen && !_openMiniMapScreen && _virtualCameraMiniMap && _virtualCameraMiniMap->ActiveSelf()) isOpen = false;
  if (isOpen) {
    if (Environment) {
      Environment->fogDistance = 800.0f;
      const float f = Environment->fogFallOff * 800.0f;
      // The first two values are squares that add up to the squared fog distance. With a fall-off
      // of 0.5, f is 400, giving 160000 and 640000 - 160000 = 480000.
      Environment->fog = {f * f, 800.0f * 800.0f - f * f, 0.0f, 0.0f};
    }
    if (_virtualCameraMiniMap) _virtualCameraMiniMap->SetActive(true);
    ParentCameraUnder(_virtualCameraMiniMap);
    // _virtualCamera itself is left pointing at the player's view; only its object is switched
    // off.
    if (_virtualCamera) _virtualCamera->SetActive(false);
    if (_openMiniMapScreen) _openMiniMapScreen();
    return;
  }
  SwitchBackFromMiniMap();
  if (_goBackScreen) _goBackScreen();
}

// Leaves the map without calling _goBackScreen, and does nothing when the map is not showing, so
// it can be called at any time.
void PlayerManager::LeaveMiniMapView() {
  if (_virtualCameraMiniMap && _virtualCameraMiniMap->ActiveSelf()) SwitchBackFromMiniMap();
}

void PlayerManager::SwitchBackFromMiniMap() {
  if (Environment) {
    const float d = Environment->AutomaticFogDistance();
    Environment->fogDistance = d;
    const float f = d * Environment->fogFallOff;
    Environment->fog = {f * f, d * d - f * f, 0.0f, 0.0f};
  }
  // Chosen again from the camera mode, so the view returned to matches the current mode.
  _virtualCamera =
      ModeCamera == Stonemere::ModeCamera::ThirdPerson ? _virtualCameraThirdPerson : _virtualCameraFirstPerson;
  if (_virtualCamera) _virtualCamera->SetActive(true);
  ParentCameraUnder(_virtualCamera);
  if (_virtualCameraMiniMap) _virtualCameraMiniMap->SetActive(false);
}

// The building view hides both bodies and leaves ModeCamera and _virtualCamera alone, which is how
// switching it off finds the view to restore.
void PlayerManager::UseBuildingCamera(bool on) {
  if (on) {
    for (GameObject* body : {_modelFirstPerson, _modelThirdPerson})
      if (body) body->SetActive(false);
    if (_virtualCameraForBuilding) {
      const Transform& body = GetTransform();
      Vector3 ahead = body.Forward();
      ahead.y = 0.0f;
      // A body facing straight up or down has no level heading, so world forward stands in and the
      // normalization never divides by almost nothing.
      ahead = ahead.SqrMagnitude() > 1e-6f ? ahead.Normalized() : Vector3{0.0f, 0.0f, 1.0f};
      Transform& rig = _virtualCameraForBuilding->GetTransform();
      rig.SetPosition(body.Position() + Vector3::Up() * _buildingCameraHeight - ahead * _buildingCameraBack);
      // The rig aims at a point ahead of the body by half its distance behind it: placed 8 units
      // back, it looks at a point 4 units in front.
      rig.LookAt(body.Position() + ahead * _buildingCameraBack * 0.5f);
      _virtualCameraForBuilding->SetActive(true);
    }
    if (_virtualCamera) _virtualCamera->SetActive(false);
    ParentCameraUnder(_virtualCameraForBuilding);
    if (Environment) Environment->SetFogDistance(800.0f);
    return;
  }
  ShowModels();
  if (_virtualCamera) _virtualCamera->SetActive(true);
  if (_virtualCameraForBuilding) _virtualCameraForBuilding->SetActive(false);
  ParentCameraUnder(_virtualCamera);
  if (Environment) Environment->SetFogDistance(Environment->AutomaticFogDistance());
}

// In first person this turns the camera only; the body catches up in HandleRotationFirstPerson. In
// third person the look call leaves the camera alone and just levels the model and updates the
// cursor lock.
void PlayerManager::RotateCameraView() {
  InputControllerBase* input = Input();
  if (!input || !input->enabled() || !input->Focused || !_virtualCamera) return;
  if (ModeCamera == Stonemere::ModeCamera::FirstPerson)
    MouseLook.LookRotationFirstPerson(GetTransform(), _virtualCamera->GetTransform());
  else
    MouseLook.LookRotationThirdPerson(GetTransform(), _virtualCamera->GetTransform());
}

void PlayerManager::HandleRotationFirstPerson() {
  if (ModeCamera != Stonemere::ModeCamera::FirstPerson || !_virtualCameraFirstPerson || !_rigidbody) return;
  const float current = Yaw360(_rigidbody->Rotation());
  const float target = Yaw360(_virtualCameraFirstPerson->GetTransform().Rotation());
  // Takes the shorter way round. From 350 to 10 the difference is 20, so the yaw heads for 370
  // instead of back through 180; from 10 to 350 it is 340, which becomes -20.
  float d = Mathf::Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  const float yaw =
      Mathf::SmoothDamp(current, current + d, _tmpRotationVelocity, _rotationSmoothTime, Time::FixedDeltaTime());
  _rigidbody->MoveRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
}

// Turns the body towards the movement input as seen from the camera: z runs along its forward, x
// along its right.
void PlayerManager::HandleRotationThirdPerson(float delta) {
  if (!_rigidbody || !_camera) return;
  const Transform& camera = _camera->GetTransform();
  Vector3 direction = (camera.Forward() * _inputDirection.z + camera.Right() * _inputDirection.x).Normalized();
  direction.y = 0.0f;
  // Without input, or when nothing level is left of the direction, the body's own forward is the
  // target, so it holds its heading.
  if (direction == Vector3{}) direction = GetTransform().Forward();
  if (direction.SqrMagnitude() < 1e-10f) return;
  const Quaternion target = Quaternion::LookRotation(direction);
  _rigidbody->MoveRotation(Quaternion::Slerp(_rigidbody->Rotation(), target, _rotationSpeed * delta));
}

// The input controller's ray comes first; the camera's centre line is used only without a
// controller, and a default ray when there is no camera either.
Ray PlayerManager::GetCameraRay() const {
  if (InputControllerBase* input = Input()) return input->GetCameraRay();
  if (_camera) return Ray(_camera->GetTransform().Position(), _camera->GetTransform().Forward());
  return {};
}

void PlayerManager::InitCrosshair() {
  if (!_crosshairTemplate) {
    Log::Error("The world has no crosshair object");
    return;
  }
  if (!_camera) return;
  GameObject& made = GameObject::Instantiate(*_crosshairTemplate, &_camera->GetTransform());
  made.SetName(CROSSHAIR_NAME);
  // The copy hangs under the camera, so the template's local placement is carried over to it.
  made.GetTransform().SetLocalPosition(_crosshairTemplate->GetTransform().LocalPosition());
  made.GetTransform().SetLocalRotation(_crosshairTemplate->GetTransform().LocalRotation());
  made.SetActive(true);
  crosshair = &made;
  // Has to follow the assignment above, since the reset returns early while crosshair is null.
  ResetCrosshairPosition();
  if (!enableCrosshair) crosshair->SetActive(false);
  if (Environment)
    _chunkRenderedId = Environment->ChunkRendered.Add([this](Chunk&) { forceUpdateCrosshair = 2; });
}

// Moves the crosshair only in free mode; otherwise it resets just the rotation, scale and colour.
void PlayerManager::ResetCrosshairPosition() {
  if (!crosshair) return;
  UpdateCrosshairScreenPosition();
  crosshair->GetTransform().SetLocalRotation(Quaternion::Identity());
  crosshair->GetTransform().SetLocalScale(Vector3{crosshairScale, crosshairScale, crosshairScale});
  SetCrosshairColor(crosshairNormalColor);
}

void PlayerManager::SetCrosshairColor(Color color) {
  crosshairColor = color;
  if (crosshair)
    for (VoxelModelRenderer* r : crosshair->GetComponentsInChildren<VoxelModelRenderer>(true)) r->Tint = color;
}

void PlayerManager::UpdateCrosshairScreenPosition() {
  if (!crosshair || !freeMode || !_camera) return;
  InputControllerBase* input = Input();
  if (!input) return;
  const Ray ray = input->GetCameraRay();
  // One unit along the pointer's ray puts the crosshair under the pointer on screen.
  crosshair->GetTransform().SetPosition(ray.GetPoint(1.0f));
}

void PlayerManager::LateUpdateImpl() {
  if (!Environment || !Environment->applicationIsPlaying || !crosshair || !_camera) return;
  if (freeMode) {
    UpdateCrosshairScreenPosition();
    // The count is used up further down in the same call, so free mode casts every frame even when
    // the camera is still.
    forceUpdateCrosshair = 1;
  }
  const Transform& camera = _camera->GetTransform();
  const bool moved = camera.Position() != _lastCrosshairCameraPosition || camera.Rotation() != _lastCrosshairCameraRotation;
  _lastCrosshairCameraPosition = camera.Position();
  _lastCrosshairCameraRotation = camera.Rotation();
  // The ray cast is skipped while the camera rests and nothing forces it, leaving the last hit
  // info and colour in place.
  if (!moved && forceUpdateCrosshair <= 0) return;
  if (forceUpdateCrosshair > 0) --forceUpdateCrosshair;
  const Ray ray = GetCameraRay();
  float range = Environment->Player.hitRange;
  // Build mode can only lengthen the reach: a hit range of 5 and a crosshair distance of 20 give
  // 20, while 30 and 20 give 30.
  if (Environment->BuildMode) range = std::fmax(range, crosshairMaxDistance);
  // The camera's ray is in scene coordinates, but the world's ray cast takes a world position in
  // double precision.
  const Vector3d origin = FloatingOrigin::SceneToWorld(ray.origin);
  const bool hit = Environment->RayCast(origin, ray.direction, crosshairHitInfo, range, 0, ColliderFilter::IgnorePlayer,
                                        crosshairHitLayerMask, false);
  // A hit with a negative voxel index is not on a block. This is set before the changeOnBlock
  // test, so it stays current even when the crosshair's look never changes.
  crosshairOnBlock = hit && crosshairHitInfo.VoxelIndex >= 0;
  if (!changeOnBlock) return;
  if (hit) {
    crosshair->GetTransform().SetLocalRotation(Quaternion::Identity());
    SetCrosshairColor(crosshairOnTargetColor);
  } else {
    ResetCrosshairPosition();
  }
}

}  // namespace Stonemere
