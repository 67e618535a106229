#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/CurrentAction.h"
#include "data/ModeCamera.h"
#include "platform/engine/Sequence.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3d.h"
#include "platform/physics/Collision.h"
#include "platform/voxel/CharacterControllerBase.h"
#include "player/MouseLook.h"

namespace Stonemere {

class AnimatorHandler;
class UnderwaterPanel;
class Camera;
class Chunk;
class GameObject;
class InputControllerBase;
class OrbitCamera;
class Rigidbody;
class Transform;
struct BlockType;

// The player character of the world scene: a rigid body moved by setting its velocity every
// physics step from ground contacts, steps and custom gravity; first- and third-person views
// through virtual cameras; water and swimming; animation and footsteps. Registered with the
// voxel world as its character.
class PlayerManager : public CharacterControllerBase {
 public:
  PlayerManager();
  static PlayerManager* Instance();

  // ---- Authored in the scene ----
  Transform* _pivot = nullptr;
  GameObject* _virtualCameraFirstPerson = nullptr;
  GameObject* _virtualCameraThirdPerson = nullptr;
  GameObject* _virtualCameraMiniMap = nullptr;
  GameObject* _virtualCameraForBuilding = nullptr;
  OrbitCamera* _orbitCamera = nullptr;
  GameObject* _modelFirstPerson = nullptr;
  GameObject* _modelThirdPerson = nullptr;
  // The mini-map screen goes on and off the screen stack through these.
  std::function<void()> _openMiniMapScreen, _goBackScreen;
  GameObject* _crosshairTemplate = nullptr;      // the world's crosshair object
  GameObject* _underwaterPanelTemplate = nullptr;  // the world's underwater overlay
  // A column (world x, z) to start over instead of the searched spawn, saved world or not:
  // the command line's --spawn, for looking at a given place.
  std::optional<Vector2Int> StartColumn;

  // Locomotion tunables.
  float _maxWalkSpeed = 5.0f;
  float _maxSwimSpeed = 3.0f;
  float _maxClimbSpeed = 2.0f;
  float _jumpPower = 3.0f;
  float _maxSnapSpeed = 100.0f;
  float _flySpeed = 10.0f;
  float _maxAcceleration = 10.0f;
  float _maxAirAcceleration = 1.0f;
  float _maxClimbAcceleration = 20.0f;
  float _maxSwimAcceleration = 5.0f;
  float _probeDistance = 1.0f;
  std::uint32_t _probeMask = 0xFFFFFFFFu;
  float _maxGroundAngle = 25.0f;
  float _gravityCustomForJumping = -9.81f;
  float _maxClimbAngle = 140.0f;
  float _waterDrag = 1.0f;
  float _buoyancy = 1.0f;
  float _swimThreshold = 0.5f;
  float _submergenceOffset = 0.5f;
  float _submergenceRange = 1.0f;
  float _maxStepHeight = 1.1f;
  float _stepSearchOvershoot = 0.01f;
  // Camera tunables.
  float _rotationSmoothTime = 0.1f;
  float _rotationSpeed = 10.0f;
  float _buildingCameraHeight = 14.0f;  // the building rig over the player
  float _buildingCameraBack = 10.0f;    // and behind it

  // ---- State ----
  Stonemere::ModeCamera ModeCamera = Stonemere::ModeCamera::FirstPerson;
  GameObject* _virtualCamera = nullptr;
  Rigidbody* _rigidbody = nullptr;
  AnimatorHandler* _animatorHandler = nullptr;
  Camera* _camera = nullptr;
  Vector3 _currentPosition;
  bool _saveGame = false;
  bool _playingLandingSound = false;
  bool _canHit = false;
  float _minGroundDotProduct = 0.0f, _minClimbDotProduct = 0.0f;
  float _lastUserCameraNearClipPlane = 0.0f;
  Stonemere::MouseLook MouseLook;

  std::vector<ContactPoint> allContactPoints;
  Vector3 _velocity;
  int _stepsSinceLastGrounded = 0, _stepsSinceLastJump = 0;
  Vector3 _contactNormal, _steepNormal, _climbNormal;
  int _groundContactCount = 0, _steepContactCount = 0, _climbContactCount = 0;
  Vector3 _upAxis, _rightAxis, _forwardAxis;
  Vector3 _inputDirection;
  bool _desiresClimbing = false;
  float _submergence = 0.0f;
  float _positionWaterSurface = 0.0f;
  bool _isFlying = false;
  float _desiresFly = 0.0f;
  float _tmpRotationVelocity = 0.0f;

  GameObject* crosshair = nullptr;
  Color crosshairColor;  // the colour of the crosshair's own material
  int forceUpdateCrosshair = 0;
  static constexpr const char* CROSSHAIR_NAME = "Crosshair";
  GameObject* _underwaterPanel = nullptr;
  float _waterLevelTop = 0.0f;
  AudioClipPtr _landingSound;
  UnderwaterPanel* _underwaterOverlay = nullptr;  // its material is what the water check writes

  // The current action (its tool swap belongs to the building actions, which override the setter).
  Stonemere::CurrentAction GetCurrentAction() const { return _currentAction; }
  virtual void SetCurrentAction(Stonemere::CurrentAction action) { _currentAction = action; }

  bool OnGround() const { return _groundContactCount > 0; }
  bool OnSteep() const { return _steepContactCount > 0; }
  bool Climbing() const { return _climbContactCount > 0 && _stepsSinceLastJump > 2; }
  InputControllerBase* Input() const;

  // ---- Buildings (the building actions fill these in) ----
  // Index in the record's building list of the building placed or filled last; -1 for none.
  int CurrentBuilding = -1;
  // From placing a building until the automatic builder has handed out its last remaining cell.
  bool ModelBuildInProgress = false;
  // Working copy of the current building's waiting cells (cell indices, oldest first).
  std::vector<std::int32_t> _bitWaiting;
  // Appends the cells the automatic builder chose to building idBuilding's waiting list and
  // lays them out as ghosts.
  virtual void PushToBitWaiting(const std::vector<std::int32_t>& /*bits*/, int /*idBuilding*/) {}

  // ---- Life cycle and frame loop ----
  float GetCharacterHeight() const override { return _characterHeight; }
  void SetCharacterHeight(float height) { _characterHeight = height; }
  void UpdateLook() override;
  void MoveTo(Vector3 newPosition) override;
  void Move(Vector3 deltaPosition) override;
  void CharacterChangedXZPosition(Vector3 newPosition) override;
  virtual void TogglePlayerManager(bool state);
  virtual void WaitForCurrentChunk();
  virtual void LateInit();
  virtual void UpdateImpl();
  virtual void FixedUpdateImpl();
  virtual void LateUpdateImpl();
  bool OnOriginPreShift(Vector3d shift);
  void OnOriginPostShift(Vector3d shift);
  void SetFocus();
  void GoHomeUIManager();
  // Re-derives the contact thresholds from the two angles (after changing them).
  void OnValidate();

  // ---- Actions (taps, holds, mining, saving) ----
  virtual void UpdateSimple();
  // Taps, holds, placing, mining and the save and tool keys of this frame; false ends the
  // frame's dispatch early (a swing still running). The building actions provide it.
  virtual bool DispatchActions() { return true; }
  // One mining impact, from the hit animation; the building actions provide it.
  virtual void DoHit(int /*damage*/) {}
  // Whether a tap would reach what the targeting ray hit; the building actions know their reach.
  virtual bool InReach(const VoxelHit& /*target*/) const { return true; }
  virtual Ray GetCameraRay() const;
  std::function<void()> SaveGameNow;  // saves the record and the world

  // ---- Locomotion ----
  void HandleFixedUpdateForLocomotion();
  void EvaluateCollision(const Collision& collision);
  virtual void ReadInput();
  void UpdateAxis();
  void ToggleFly();
  static Vector3 ProjectDirectionOnPlane(Vector3 direction, Vector3 normal);
  static float GetAngle(Vector3 origin, Vector3 other);

  // ---- Camera ----
  void ChangeModeCamera();
  void ToggleMiniMap(bool isOpen);
  // The play camera back from the mini-map's, when that is on, leaving the screens alone.
  void LeaveMiniMapView();
  // The building preview's view: the building rig high behind the player, looking down ahead,
  // with the body hidden and the fog pushed out; off gives the view back to the mode's rig.
  void UseBuildingCamera(bool on);
  void RotateCameraView();
  void HandleRotationFirstPerson();
  void HandleRotationThirdPerson(float delta);
  virtual void InitCrosshair();
  virtual void ResetCrosshairPosition();
  virtual void UpdateCrosshairScreenPosition();

  // ---- Water ----
  void InitUnderwaterEffect();
  virtual void CheckWaterStatus();
  void CheckDistanceToSurfaceWater();

  // ---- Sound ----
  virtual void CheckSoundOnlandStatus();
  void CheckFootstep();
  void PlayingLandingSound();
  void SetFootstepSound(const std::vector<AudioClipPtr>& footStepsSounds, AudioClipPtr jumpSound,
                        AudioClipPtr landSound);

  // ---- Engine ----
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& collision) override { EvaluateCollision(collision); }
  void OnCollisionStay(const Collision& collision) override { EvaluateCollision(collision); }

 protected:
  void OnInteractingChanged(bool value) override;

 private:
  bool WorldRunning() const;
  void StartOnFlatGround();
  // Puts the body just over the ground cell `ground` (world coordinates).
  void StandOver(Vector3Int ground);
  void SubscribeOriginShift();
  void UnsubscribeOriginShift();
  Sequence ChunkWait();
  Sequence LateFixedUpdate();
  Sequence WaitAutoSaveGame();
  Sequence ReopenLandingSound(float seconds);
  bool CurrentChunkRendered() const;
  void UpdateState();
  bool SnapToGround();
  bool CheckSteepContacts();
  void ClearState();
  ContactPoint FindGroundContactPoint() const;
  bool FindStep(const ContactPoint& ground, float& heightOffset) const;
  bool ResolveStepUp(const ContactPoint& step, const ContactPoint& ground, float& heightOffset) const;
  void AdjustVelocity(float dt);
  void HandleJumping();
  void SwimUp(float dt);
  void ParentCameraUnder(GameObject* virtualCamera);
  void SwitchBackFromMiniMap();
  void SetCrosshairColor(Color color);
  void ShowModels();
  static float Yaw360(const Quaternion& rotation);

  std::uint64_t _preShiftId = 0, _postShiftId = 0, _initializedId = 0, _chunkRenderedId = 0;
  bool _chunkWaitRunning = false;
  bool _bodyHeld = false, _bodyWasKinematic = false;  // the body frozen while the player is disabled
  Vector3 _velocityBeforeShift;
  Stonemere::CurrentAction _currentAction = Stonemere::CurrentAction::Block;
  Vector3 _lastCrosshairCameraPosition;
  Quaternion _lastCrosshairCameraRotation;
  SequenceHandle _chunkWait;
};

}  // namespace Stonemere
