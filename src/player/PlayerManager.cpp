/*
 * Ties the player to the life of the voxel world: start-up and placement, the frame and physics
 * updates, autosave, origin shifts and camera handling. Start finds the components and places the
 * body, and LateInit finishes the work once the world is initialised. From then on the body is
 * held still whenever its chunk is not drawn: WaitForCurrentChunk stops it, and the ChunkWait
 * sequence frees it. Holding and releasing both go through TogglePlayerManager, which origin
 * shifts use as well. The update methods do nothing before the world is initialised.
 */
#include "player/PlayerManager.h"

#include <cmath>
#include <optional>

#include "input/InputControllerBase.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/TerrainGeneratorBase.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/AnimatorHandler.h"
#include "world/SpawnSearch.h"

namespace Stonemere {

namespace {
PlayerManager* g_playerManager = nullptr;
}

PlayerManager::PlayerManager() { _velocity = {}; }

// Drops the pointer once the object is marked destroyed, so callers get null and must check for
// it.
PlayerManager* PlayerManager::Instance() {
  if (g_playerManager && g_playerManager->IsDestroyed()) g_playerManager = nullptr;
  return g_playerManager;
}

// Null both when no controller is set and when it is of another type, so each use has to test the
// result.
InputControllerBase* PlayerManager::Input() const { return dynamic_cast<InputControllerBase*>(_inputController); }

bool PlayerManager::WorldRunning() const { return Environment && Environment->applicationIsPlaying && Environment->initialized; }

// Without a world the player neither registers nor becomes the shared instance.
void PlayerManager::OnEnable() {
  _virtualCamera = _virtualCameraFirstPerson;
  ModeCamera = Stonemere::ModeCamera::FirstPerson;
  SetCurrentAction(Stonemere::CurrentAction::Block);
  MouseLook.Environment = Environment;
  if (!Environment) return;
  Environment->RegisterCharacterController(this);
  g_playerManager = this;
  SubscribeOriginShift();
}

void PlayerManager::SubscribeOriginShift() {
  // Removes earlier handlers first, so enabling the player again does not leave two of them
  // reacting to each shift.
  UnsubscribeOriginShift();
  _preShiftId = Environment->OnOriginPreShift.Add([this](Vector3d shift, bool& allow) {
    // Only ever sets allow to false, so a refusal by another listener is not overturned.
    if (!OnOriginPreShift(shift)) allow = false;
  });
  _postShiftId = Environment->OnOriginPostShift.Add([this](Vector3d shift) { OnOriginPostShift(shift); });
}

void PlayerManager::UnsubscribeOriginShift() {
  if (!Environment) return;
  if (_preShiftId) Environment->OnOriginPreShift.Remove(_preShiftId);
  if (_postShiftId) Environment->OnOriginPostShift.Remove(_postShiftId);
  _preShiftId = _postShiftId = 0;
}

// Prepares everything that does not depend on an initialised world. The body is held before it is
// placed, so it cannot fall in the meantime.
void PlayerManager::Start() {
  InitCharacter();
  _landingSound = landSound;
  _rigidbody = GetGameObject().GetComponent<Rigidbody>();
  _animatorHandler = GetGameObject().GetComponentInChildren<AnimatorHandler>(true);
  _camera = Camera::Main(*this);
  if (!_camera) _camera = GetScene().FindObjectOfType<Camera>(true);
  if (_camera && Environment) Environment->CameraAnchor = &_camera->GetTransform();
  if (!Environment || !Environment->applicationIsPlaying) return;
  if (!_inputController) _inputController = Environment->input();
  if (!_uiManager) _uiManager = Environment->UI;
  InitUnderwaterEffect();
  TogglePlayerManager(false);
  // A given start column wins over the search for flat ground, and the search is skipped for a
  // loaded save.
  if (StartColumn && Environment->TerrainGenerator()) {
    const Vector3d column{StartColumn->x + 0.5, 0.0, StartColumn->y + 0.5};
    // Passes the topmost ground cell: a terrain height of 64 means cell 63, whose upper face is at
    // 64. The 0.5 above samples the middle of the column.
    StandOver({StartColumn->x, int(Environment->GetTerrainHeight(column, false)) - 1, StartColumn->y});
  } else if (StartOnFlat && Environment->TerrainGenerator() && !Environment->saveFileIsLoaded) {
    StartOnFlatGround();
  }
  InitCrosshair();
  // The world may be ready already, and then its event might not come again, so LateInit is called
  // directly in that case.
  if (Environment->initialized)
    LateInit();
  else
    _initializedId = Environment->OnInitialized.Add([this] { LateInit(); });
  StartSequence(LateFixedUpdate());
  // Computes the slope limits that EvaluateCollision compares with.
  OnValidate();
  // Opens the autosave gate, so the first Update in an initialised world saves.
  _saveGame = true;
  _playingLandingSound = true;
}

// Turns the slope angles into cosines, so a dot product can be compared without acos. 45 degrees
// gives about 0.707; a larger angle gives a smaller limit and admits steeper ground.
void PlayerManager::OnValidate() {
  _minGroundDotProduct = std::cos(_maxGroundAngle * (Mathf::PI / 180.0f));
  _minClimbDotProduct = std::cos(_maxClimbAngle * (Mathf::PI / 180.0f));
}

void PlayerManager::StartOnFlatGround() {
  // Open, dry, level ground near the origin, the same for a seed; the lowest of a few random
  // samples would as often be the floor of a ravine or its rim.
  const std::optional<Vector3Int> ground = SpawnSearch{}.Find(*Environment);
  if (ground) StandOver(*ground);  // else nothing suits: the authored position stays
}

// Puts the player over the middle of the cell, above its upper face. For cell 63 and a height of
// 1.8, the position is 64 + 1.8 + 1 = 66.8 before the origin offset, which leaves room to settle
// down.
void PlayerManager::StandOver(Vector3Int ground) {
  const Vector3 scene = FloatingOrigin::WorldToScene({ground.x + 0.5, double(ground.y + 1), ground.z + 0.5});
  GetTransform().SetPosition({scene.x, scene.y + GetCharacterHeight() + 1.0f, scene.z});
}

void PlayerManager::LateInit() {
  if (_initializedId && Environment) {
    // The subscription is for one call only; it is removed here so that a later event does not
    // start the player again.
    Environment->OnInitialized.Remove(_initializedId);
    _initializedId = 0;
  }
  // Second try, for a world that had no controller yet when Start ran.
  if (!_inputController && Environment) _inputController = Environment->input();
  if (_virtualCamera) MouseLook.Init(&GetTransform(), &_virtualCamera->GetTransform(), Input());
  WaitForCurrentChunk();
  _canHit = true;
}

void PlayerManager::UpdateLook() {
  if (_camera && _virtualCamera) MouseLook.Init(&GetTransform(), &_virtualCamera->GetTransform(), nullptr);
}

void PlayerManager::TogglePlayerManager(bool state) {
  SetEnabled(state);
  // Held means held: the body stops where it is and the physics leaves it there, or it would
  // keep its fall through a chunk that is not drawn (and may not be filled) yet.
  if (!_rigidbody) return;
  // _bodyHeld guards the saved state. Start and WaitForCurrentChunk both hold the body in a row;
  // without the guard the second call would save the forced kinematic state, and the release would
  // leave the body stuck.
  if (!state && !_bodyHeld) {
    _bodyHeld = true;
    _bodyWasKinematic = _rigidbody->IsKinematic;
    _rigidbody->IsKinematic = true;
  } else if (state && _bodyHeld) {
    _bodyHeld = false;
    _rigidbody->IsKinematic = _bodyWasKinematic;
  }
  // Holding discards the velocity and release does not bring it back; whoever needs it, as the
  // origin shift does, has to save it first.
  if (!state) _rigidbody->Velocity = {};
}

// Stops a wait in progress before starting a new one, so an older sequence cannot free the body
// too early.
void PlayerManager::WaitForCurrentChunk() {
  TogglePlayerManager(false);
  if (_chunkWaitRunning) StopSequence(_chunkWait);
  _chunkWaitRunning = true;
  _chunkWait = StartSequence(ChunkWait());
}

bool PlayerManager::CurrentChunkRendered() const {
  if (!Environment) return false;
  const Vector3d world = FloatingOrigin::SceneToWorld(GetTransform().Position());
  const Vector3Int coord = VoxelWorld::ChunkCoordOf(world);
  return Environment->ChunkExists(coord) && Environment->ChunkIsRendered(coord);
}

// Checks up to 20 times, 0.2 seconds apart, so after about 4 seconds the player is freed even if
// the chunk is still not drawn.
Sequence PlayerManager::ChunkWait() {
  for (int check = 0; check < 20; ++check) {
    if (CurrentChunkRendered()) break;
    co_await WaitForSeconds{0.2f};
  }
  _chunkWaitRunning = false;
  // Called while the body is still held, before the physics can act on a player inside a block.
  Unstuck(true);
  TogglePlayerManager(true);
}

// Turns the player after each physics step, so the rotation follows the movement just made.
Sequence PlayerManager::LateFixedUpdate() {
  while (true) {
    co_await WaitForFixedUpdate{};
    if (ModeCamera == Stonemere::ModeCamera::ThirdPerson)
      HandleRotationThirdPerson(Time::FixedDeltaTime());
    else
      HandleRotationFirstPerson();
  }
}

Sequence PlayerManager::WaitAutoSaveGame() {
  co_await WaitForSeconds{10.0f};
  _saveGame = true;
}

void PlayerManager::Update() {
  if (!Environment || !Environment->initialized) return;
  UpdateImpl();
  if (_saveGame) {
    // Closed before saving; WaitAutoSaveGame opens it again after 10 seconds, so saves are at
    // least that far apart.
    _saveGame = false;
    if (SaveGameNow) SaveGameNow();
    StartSequence(WaitAutoSaveGame());
  }
}

void PlayerManager::UpdateImpl() {
  if (!WorldRunning() || !Input()) return;
  // Refreshed first, so the calls below work with this frame's position; without a pivot the last
  // value stays.
  if (_pivot) _currentPosition = _pivot->Position();
  UpdateSimple();
  UpdateCharacter();
  if (Input()->ActionPreviewModel) ModelBuildPreview = true;
}

void PlayerManager::FixedUpdate() {
  if (!Environment || !Environment->initialized) return;
  FixedUpdateImpl();
}

void PlayerManager::FixedUpdateImpl() {
  HandleFixedUpdateForLocomotion();
  if (MouseLook.LockCursor) MouseLook.UpdateCursorLock();
  if (_groundContactCount <= 0 && !IsFlying && Environment) {
    const Vector3d world = FloatingOrigin::SceneToWorld(GetTransform().Position());
    const Vector3Int coord = VoxelWorld::ChunkCoordOf(world);
    // Only a chunk that exists but is not drawn holds the player again; one that does not exist is
    // no reason to wait.
    if (Environment->ChunkExists(coord) && !Environment->ChunkIsRendered(coord)) WaitForCurrentChunk();
  }
}

void PlayerManager::LateUpdate() {
  if (!Environment || !Environment->initialized) return;
  LateUpdateImpl();
  RotateCameraView();
}

// Goes through the body if there is one, unlike Move, which shifts the transform directly.
void PlayerManager::MoveTo(Vector3 newPosition) {
  if (_rigidbody)
    _rigidbody->MovePosition(newPosition);
  else
    GetTransform().SetPosition(newPosition);
}

void PlayerManager::Move(Vector3 deltaPosition) { GetTransform().SetPosition(GetTransform().Position() + deltaPosition); }

void PlayerManager::CharacterChangedXZPosition(Vector3 newPosition) {
  if (!Environment) return;
  const Vector3d at{newPosition.x, newPosition.y, newPosition.z};
  float h = Environment->GetTerrainHeight(at, false);
  // Above the terrain the topmost height is asked for as well, so a roof counts: at 70 over
  // terrain of 64 with a block top at 75, the player is underground.
  if (newPosition.y >= h) h = Environment->GetTopMostHeight(at, 128.0f);
  IsUnderground = newPosition.y < h;
  Camera* camera = _camera;
  if (!camera) return;
  if (IsUnderground) {
    // Close to cave walls the user's near plane would cut into them.
    if (camera->NearClipPlane > 0.081f) {
      // Saved only while the plane is above 0.081. Once it is 0.08 this is skipped, or the next
      // call would overwrite the user's value with the reduced one.
      _lastUserCameraNearClipPlane = camera->NearClipPlane;
      camera->NearClipPlane = 0.08f;
    }
  } else if (camera->NearClipPlane < _lastUserCameraNearClipPlane) {
    camera->NearClipPlane = _lastUserCameraNearClipPlane;
  }
}

bool PlayerManager::OnOriginPreShift(Vector3d /*shift*/) {
  // The shift happens between two frames: the body goes on as it went.
  if (_rigidbody) _velocityBeforeShift = _rigidbody->Velocity;
  // Comes after the velocity is saved, because holding the body sets it to zero.
  TogglePlayerManager(false);
  return true;
}

void PlayerManager::OnOriginPostShift(Vector3d /*shift*/) {
  // Released first, so the velocity goes to a body that has its own kinematic setting back.
  TogglePlayerManager(true);
  if (_rigidbody) _rigidbody->Velocity = _velocityBeforeShift;
}

// The world pointer is only compared with the one found in the scene, not followed, since the
// world may have been destroyed first.
void PlayerManager::OnDestroy() {
  // A world that went first took its subscriptions with it.
  if (Environment && GetScene().FindObjectOfType<VoxelWorld>(true) == Environment) UnsubscribeOriginShift();
  if (g_playerManager == this) g_playerManager = nullptr;
}

// A camera rig takes the camera over by itself; an object without one simply becomes its parent.
void PlayerManager::ParentCameraUnder(GameObject* virtualCamera) {
  if (!virtualCamera || !_camera) return;
  if (auto* rig = virtualCamera->GetComponent<VirtualCamera>()) {
    rig->TakeCamera(*_camera);
    return;
  }
  _camera->GetTransform().SetParent(&virtualCamera->GetTransform(), false);
}

void PlayerManager::SetFocus() {
  if (InputControllerBase* input = Input()) input->Focused = true;
}

// Interacting frees the cursor and takes the focus from the input; ending it reverses both.
void PlayerManager::OnInteractingChanged(bool value) {
  MouseLook.SetCursorLock(!value);
  if (InputControllerBase* input = Input()) input->Focused = !value;
}

// Returns from the building view to the normal one: the normal camera object is switched on before
// the building one goes off, then the real camera moves over to it. The preview flag that
// UpdateImpl may have set is cleared here.
void PlayerManager::GoHomeUIManager() {
  ShowModels();
  SetCurrentAction(Stonemere::CurrentAction::Build);
  ModelBuildPreview = false;
  if (_virtualCamera) _virtualCamera->SetActive(true);
  if (_virtualCameraForBuilding) _virtualCameraForBuilding->SetActive(false);
  ParentCameraUnder(_virtualCamera);
  ModelPreviewCancel();
}

}  // namespace Stonemere
