/*
 * Turns look input into a yaw and a pitch kept in degrees, and writes them to the first-person
 * camera. Init supplies the input controller, without which the first-person look does nothing.
 * LookTarget and AimAt only set the stored angles, so the camera follows at the next first-person
 * look or when the caller applies them.
 */
#include "player/MouseLook.h"

#include <cmath>

#include "input/InputControllerBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/voxel/CharacterControllerBase.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {

// An angle in degrees as 0..360.
float Positive(float degrees) { return Mathf::Repeat(degrees, 360.0f); }

}  // namespace

void MouseLook::Init(Transform* player, Transform* camera, InputControllerBase* input) {
  _playerTransform = player;
  _cameraTransform = camera;
  _rigidbody = player ? player->GetGameObject().GetComponent<Rigidbody>() : nullptr;
  // A null input keeps the controller from an earlier call.
  if (input) _inputController = input;
}

void MouseLook::LookRotationFirstPerson(Transform& /*character*/, Transform& camera) {
  if (!_inputController || !_inputController->enabled()) return;
  Vector2 input = _inputController->CurrentRotateDeltaInput;
  if (_smoothInput) {
    // The smoothing time is a number of frames, not seconds: with a speed of 5 it spans five frame
    // times, about 0.083 s at 60 fps.
    const float smoothTime = _smoothInputSpeed * Time::DeltaTime();
    input.x = Mathf::SmoothDamp(_currentInputVector.x, input.x, _smoothInputVelocity.x, smoothTime, Time::DeltaTime());
    input.y = Mathf::SmoothDamp(_currentInputVector.y, input.y, _smoothInputVelocity.y, smoothTime, Time::DeltaTime());
  }
  _currentInputVector = input;
  // A delta of 30 at sensitivity 2 turns the view by 30 * 2 / 60 = 1 degree.
  _yRotation += input.x * XSensitivity * LookFrameTime;
  _xRotation = Mathf::Clamp(_xRotation - input.y * YSensitivity * LookFrameTime, -80.0f, 80.0f);
  // Wraps the yaw into -180..180: 190 becomes -170. The inner fmod keeps the sign of a negative
  // angle, so 360 is added before the second one: -190 becomes 170.
  _yRotation = std::fmod(std::fmod(_yRotation + 180.0f, 360.0f) + 360.0f, 360.0f) - 180.0f;
  camera.SetRotation(Quaternion::Euler(_xRotation, _yRotation, 0.0f));
  if (_model) _model->SetLocalRotation(Quaternion::Euler(_xRotation, 0.0f, 0.0f));
  if (LockCursor) UpdateCursorLock();
}

void MouseLook::LookRotationThirdPerson(Transform& /*character*/, Transform& /*camera*/) {
  // Clears the pitch the first-person look left on the model.
  if (_model) _model->SetLocalRotation(Quaternion::Identity());
  if (LockCursor) UpdateCursorLock();
}

Vector3 MouseLook::ProjectDirectionOnPlane(Vector3 direction, Vector3 normal) {
  return (direction - normal * Vector3::Dot(direction, normal)).Normalized();
}

// The direction is flattened first, so the look turns around to the target but ends up level.
void MouseLook::LookTarget(Vector3 target, Transform& player) {
  const Vector3 direction = ProjectDirectionOnPlane(target - player.Position(), Vector3::Up());
  if (direction.SqrMagnitude() < 1e-10f) return;
  const Vector3 euler = Quaternion::LookRotation(direction, Vector3::Up()).EulerAngles();
  _yRotation = Positive(euler.y);
  _xRotation = Positive(euler.x);
}

void MouseLook::AimAt(Vector3 target, Vector3 eye) {
  const Vector3 direction = target - eye;
  if (direction.SqrMagnitude() < 1e-10f) return;
  const Vector3 euler = Quaternion::LookRotation(direction.Normalized(), Vector3::Up()).EulerAngles();
  _yRotation = Positive(euler.y);
  // DeltaAngle makes the pitch signed before the clamp: 350 becomes -10, where clamping 350 itself
  // would give 80.
  _xRotation = Mathf::Clamp(Mathf::DeltaAngle(0.0f, euler.x), -80.0f, 80.0f);
}

void MouseLook::SetCursorLock(bool value) {
  LockCursor = value;
  if (!value) {
    // Released here at once, because UpdateCursorLock does nothing while LockCursor is false;
    // locking instead waits for the next update.
    if (_inputController) _inputController->Input().SetCursorLocked(false);
  } else {
    _cursorIsLocked = true;
  }
}

void MouseLook::UpdateCursorLock() {
  if (LockCursor) InternalLockUpdate();
}

void MouseLook::InternalLockUpdate() {
  VoxelWorld* world = Environment;
  auto* input = world ? dynamic_cast<InputControllerBase*>(world->input()) : _inputController;
  if (!input || !input->enabled()) return;
  if (_cursorIsLocked) {
    auto* character = world ? dynamic_cast<CharacterControllerBase*>(world->CharacterController()) : nullptr;
    // A character in free mode needs the pointer, so the cursor stays unlocked for it.
    input->Input().SetCursorLocked(!(character && character->freeMode));
  } else {
    input->Input().SetCursorLocked(false);
  }
}

}  // namespace Stonemere
