#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

class InputControllerBase;
class Rigidbody;
class Transform;
class VoxelWorld;

// First-person look: yaw and pitch from the look input, the cursor lock, and turning the
// look towards a target.
class MouseLook {
 public:
  // A look delta is a distance (pixels of mouse motion or of a finger's drag this frame), not a
  // rate, so it is never scaled by the frame time: one unit turns by the sensitivity times the
  // 60 fps frame the sensitivities were tuned at, whatever the frame rate.
  static constexpr float LookFrameTime = 1.0f / 60.0f;

  float XSensitivity = 2.0f;
  float YSensitivity = 2.0f;
  bool LockCursor = true;
  Transform* _model = nullptr;  // the part of the first-person model that pitches with the camera
  bool _smoothInput = false;

  void Init(Transform* player, Transform* camera, InputControllerBase* input);
  void LookRotationFirstPerson(Transform& character, Transform& camera);
  void LookRotationThirdPerson(Transform& character, Transform& camera);
  void LookTarget(Vector3 target, Transform& player);
  // Turns the look, up and down as well as around, so the view from `eye` meets `target`.
  void AimAt(Vector3 target, Vector3 eye);
  static Vector3 ProjectDirectionOnPlane(Vector3 direction, Vector3 normal);
  void SetCursorLock(bool value);
  void UpdateCursorLock();
  void InternalLockUpdate();

  float XRotation() const { return _xRotation; }
  float YRotation() const { return _yRotation; }
  void SetRotation(float pitch, float yaw) {
    _xRotation = pitch;
    _yRotation = yaw;
  }
  Transform* PlayerTransform() const { return _playerTransform; }
  VoxelWorld* Environment = nullptr;  // the player's world, whose input and character lock the cursor
  Transform* CameraTransform() const { return _cameraTransform; }

 private:
  bool _cursorIsLocked = true;
  float _smoothInputSpeed = 5.0f;
  Vector2 _currentInputVector, _smoothInputVelocity;
  float _xRotation = 0.0f, _yRotation = 0.0f;
  Transform* _playerTransform = nullptr;
  Transform* _cameraTransform = nullptr;
  Rigidbody* _rigidbody = nullptr;
  InputControllerBase* _inputController = nullptr;
};

}  // namespace Stonemere
