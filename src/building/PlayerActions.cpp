/*
 * Turns the player's input into mining, block placing and building actions, and keeps the tool
 * models in step with the action, the camera mode and the block in hand. DispatchActions stores
 * the pointer's ray in _rayForHit; DoBuild places a block along it at once, while a mining tap
 * only starts the swing and DoHit later strikes along the stored ray. _canHit keeps swings apart:
 * StartHit clears it and DelayHit sets it again. Work on whole buildings is passed on to the
 * linked building objects, and is skipped when they are not set.
 */
#include "building/PlayerActions.h"

#include <algorithm>

#include "building/BuildingPreview.h"
#include "building/BuildingSites.h"
#include "building/TimedBuilding.h"
#include "building/ToolBarLink.h"
#include "data/DataManager.h"
#include "input/DualTouchController.h"
#include "input/InputControllerBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/AnimatorHandler.h"

namespace Stonemere {

namespace {
// Compared with the y of a unit normal: above 0.9, within about 26 degrees of straight up, is a
// top face, below -0.9 a bottom face.
constexpr float FacingUp = 0.9f;

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

PlayerActions* PlayerActions::Instance() { return dynamic_cast<PlayerActions*>(PlayerManager::Instance()); }

// Also called with the unchanged action by ShowTools to refresh the models, so repeating a call
// must do no harm.
void PlayerActions::SetCurrentAction(Stonemere::CurrentAction value) {
  const bool third = ModeCamera == Stonemere::ModeCamera::ThirdPerson;
  GameObject* pickaxe = third ? _pickaxeThirdPerson : _pickaxeFirstPerson;
  GameObject* block = third ? _blockThirdPerson : _blockFirstPerson;
  // The other mode's models stay hidden: only the current view shows a tool.
  SetShown(third ? _pickaxeFirstPerson : _pickaxeThirdPerson, false);
  SetShown(third ? _blockFirstPerson : _blockThirdPerson, false);
  _toolsShownFor = ModeCamera;
  if (value == Stonemere::CurrentAction::Hit) {
    SetShown(pickaxe, true);
    SetShown(block, false);
    if (_toolBar) _toolBar->UnmarkSlots();
  } else {
    SetShown(pickaxe, false);
    if (value == Stonemere::CurrentAction::Block) {
      if (_toolBar) _toolBar->MarkCurrentSlot();
      // The touch HUD's mode pair then offers mining again.
      if (Environment && Environment->isMobilePlatform)
        if (auto* touch = dynamic_cast<DualTouchController*>(Input())) touch->HandleMode(1);
      SetShown(block, _toolBar && _toolBar->BlockInHand());
    } else {
      if (_toolBar) _toolBar->UnmarkSlots();
      SetShown(block, false);
    }
  }
  PlayerManager::SetCurrentAction(value);
}

void PlayerActions::PushToBitWaiting(const std::vector<std::int32_t>& bits, int idBuilding) {
  if (_buildingSites) _buildingSites->PushToBitWaiting(bits, idBuilding);
}

void PlayerActions::BeginBuilding(int idBuilding) {
  if (_timedBuilding) _timedBuilding->BeginBuilding(idBuilding);
}

void PlayerActions::BeginRemoveBuilding(int idBuilding) {
  if (_timedBuilding) _timedBuilding->BeginRemoveBuilding(idBuilding);
}

void PlayerActions::ChangeModeCameraPreviewBuilding() {
  if (_buildingPreview) _buildingPreview->ChangeModeCameraPreviewBuilding();
}

void PlayerActions::ModelPreviewCancel() {
  if (_buildingPreview) _buildingPreview->ModelPreviewCancel();
}

void PlayerActions::ShowTools() {
  // A camera switch changes which hand models are on screen; a new block in hand changes the
  // held block's look.
  const Item* hand = _toolBar ? _toolBar->BlockInHand() : nullptr;
  const int held = hand && Environment ? Environment->BlockTypes().Find(hand->voxelDefinition) : -1;
  // A changed block and a changed camera mode need just one refresh, as SetCurrentAction picks the
  // models for the current view and records that view in _toolsShownFor.
  if (held != _heldType) {
    _heldType = held;
    ShowHeldBlockType(held);
    SetCurrentAction(GetCurrentAction());
  } else if (_toolsShownFor != ModeCamera) {
    SetCurrentAction(GetCurrentAction());
  }
}

// Both views' models get the same single voxel, so a camera switch only has to change which is
// visible. A negative type keeps the old look.
void PlayerActions::ShowHeldBlockType(int type) {
  if (type < 0) return;
  Voxel voxel;
  voxel.Type = std::uint16_t(type);
  voxel.Opacity = 15;
  for (GameObject* block : {_blockFirstPerson, _blockThirdPerson})
    if (VoxelModelRenderer* model = block ? block->GetComponent<VoxelModelRenderer>() : nullptr)
      model->SetVoxels({1, 1, 1}, {voxel});
}

// The gate closes even without an animator, and then stays closed until DelayHit has run.
void PlayerActions::StartHit() {
  if (_animatorHandler) _animatorHandler->SetTrigger("Hit");
  _canHit = false;
}

// Returns false only when a mining tap or a hold comes while _canHit is false; saving, box corners
// and capture are then skipped for this call.
bool PlayerActions::DispatchActions() {
  InputControllerBase* input = Input();
  if (!input) return true;
  ShowTools();
  if (input->DoTap() && input->Focused) {
    switch (GetCurrentAction()) {
      case Stonemere::CurrentAction::Block:
        _rayForHit = GetCameraRay();
        if (_camera) DoBuild(_camera->GetTransform().Position(), _camera->GetTransform().Forward());
        break;
      case Stonemere::CurrentAction::Build:
        if (BuildTap) BuildTap(input->ScreenPosition);
        break;
      case Stonemere::CurrentAction::Hit:
        if (!_canHit) return false;
        // Taken at the tap, so the blow goes where the player aimed even if the pointer moves
        // during the swing.
        _rayForHit = GetCameraRay();
        StartHit();
        break;
      case Stonemere::CurrentAction::PreviewBuilding:
        if (PreviewTap) PreviewTap();
        if (_handTouchAnimation) _handTouchAnimation->SetActive(false);
        break;
    }
  }
  if (input->DoHold() && input->Focused) {
    // A tap that has just started a swing has cleared _canHit, so a hold in the same call starts
    // no second one.
    if (!_canHit) return false;
    // Holding mines where the pointer is now, not where the last tap went.
    _rayForHit = GetCameraRay();
    StartHit();
  }
  if (input->SaveGame && SaveWorldNow) SaveWorldNow();
  const bool corners[3] = {input->BoxFirst, input->BoxSecond, input->BoxThree};
  for (int corner = 0; corner < 3; ++corner) {
    if (!corners[corner] || !BoxCorner || !Environment) continue;
    // A local ray, because writing _rayForHit here would redirect a swing already under way.
    const Ray ray = GetCameraRay();
    VoxelHit hit;
    if (Environment->RayCast(FloatingOrigin::SceneToWorld(ray.origin), ray.direction, hit, MaxDistance) && hit.IsHit())
      BoxCorner(corner, FloatingOrigin::WorldToScene(hit.VoxelCenter));
  }
  if (input->ActionToolSaveModel && StartCapture) StartCapture();
  return true;
}

void PlayerActions::UpdateImpl() {
  PlayerManager::UpdateImpl();
  InputControllerBase* input = Input();
  if (!input) return;
  if (input->ActionTesting && TestCapture) TestCapture();
  if (input->ActionLoadModel && LoadCapture) LoadCapture();
}

void PlayerActions::LoadModelFor2D(const ModelTemplate& model) {
  if (_buildingSites) _buildingSites->LoadModelFor2D(model);
}

float PlayerActions::CameraToPlayer() const {
  return _camera ? (_camera->GetTransform().Position() - GetTransform().Position()).Magnitude() : 0.0f;
}

// Moves the start forward by the camera's distance, so that reach counts from about the player:
// with the camera 4 units away, a ray from z 0 along +z starts at z 4. The direction must have
// length 1.
Ray PlayerActions::RayFromPlayer(const Ray& ray) const {
  return Ray(ray.origin + ray.direction * CameraToPlayer(), ray.direction);
}

// Block and Hit add the camera's distance to the reach: 4 units away with a hit range of 5 allows
// a target distance of 9. Outside build mode the extra reach is 0, which leaves the larger-of-two
// choice to the normal range.
bool PlayerActions::InReach(const VoxelHit& target) const {
  const float buildModeReach = Environment && Environment->BuildMode ? crosshairMaxDistance : 0.0f;
  switch (GetCurrentAction()) {
    case Stonemere::CurrentAction::Block: return target.Distance <= CameraToPlayer() + PlaceReach;
    case Stonemere::CurrentAction::Hit: {
      const float range = Environment ? std::max(Environment->Player.hitRange, buildModeReach) : MaxDistance;
      return target.Distance <= CameraToPlayer() + range;
    }
    case Stonemere::CurrentAction::Build: return target.Distance <= std::max(MaxDistance, buildModeReach);
    case Stonemere::CurrentAction::PreviewBuilding: return true;
  }
  return true;
}

// Plays the cancel sound as a side effect when it returns true. Environment must be set, which
// DoBuild checks first.
bool PlayerActions::BlocksPlacement(Vector3d position, const BlockType& type, Vector3d soundAt) {
  if (!Environment->IsOverlappingColliders(position, type.Index)) return false;
  Environment->SoundRequested.Invoke(CancelSound, soundAt);
  return true;
}

void PlayerActions::DoBuild(Vector3 cameraPosition, Vector3 /*forward*/) {
  if (!Environment) return;
  VoxelWorld& world = *Environment;
  const BlockTypeList& types = world.BlockTypes();
  // This overwrites the stored ray, so a fresh one must be set before each call, or the start
  // would move further forward every time.
  _rayForHit = RayFromPlayer(_rayForHit);
  VoxelHit hit;
  InputControllerBase* input = Input();
  const int layerMask = input ? input->TargetHitLayerMask : -1;
  bool counts = world.RayCast(FloatingOrigin::SceneToWorld(_rayForHit.origin), _rayForHit.direction, hit, PlaceReach, 0,
                              ColliderFilter::IgnorePlayer, layerMask, false) &&
                hit.VoxelIndex >= 0;
  const BlockType* hitType = counts ? hit.Type : nullptr;
  if (hitType && hitType->ForAutoBuilding) return;

  const Item* hand = _toolBar ? _toolBar->BlockInHand() : nullptr;
  if (!hand) return;
  const BlockType* place = types.FindType(hand->voxelDefinition);
  if (!place) return;
  const int itemId = hand->ID;

  Vector3d p = hit.VoxelPosition;
  // The new block goes into the cell beside the face that was hit: the top of a block at height 4
  // gives height 5. A cross type is replaced in its own cell instead.
  if (!(hitType && hitType->IsCross())) p = p + Vector3d{hit.Normal.x, hit.Normal.y, hit.Normal.z};
  const bool normalUp = hit.Normal.y > FacingUp;
  const bool normalDown = hit.Normal.y < -FacingUp;
  if (counts && normalUp) counts = hitType && !hitType->IsWater && !hitType->IsCross();

  const BlockType& existing = world.TypeOf(world.GetVoxel(p));
  const double h = hit.Point.y - hit.VoxelPosition.y;
  if (place->AllowUpsideDown && types.IsValid(place->UpsideDownVariant)) {
    // Picks the upside-down variant under a bottom face, or on a side face hit above
    // VoxelPosition: a point at 12.8 on a block at 12.5 gives h 0.3 and turns it over. A top face
    // keeps it upright.
    const float targetNormalY = input ? input->TargetVoxelHitInfo.Normal.y : 0.0f;
    if (targetNormalY < -FacingUp || (!(targetNormalY > FacingUp) && h > 0)) place = &types.At(place->UpsideDownVariant);
  }
  if (!counts) return;

  // Reads place by reference, so both kinds must be compared before place becomes the promoted
  // type.
  auto sameKind = [&](const BlockType& type) { return type.Index == place->Index || type.Index == place->UpsideDownVariant; };
  if (sameKind(*hitType) && types.IsValid(hitType->PromotionType) &&
      ((!hitType->IsUpsideDown && normalUp) || (hitType->IsUpsideDown && normalDown))) {
    // The second half stacked onto the first merges into one block.
    p = hit.VoxelPosition;
    // For an upright half at height 4 hit on its top, p was 5 and goes back to 4, where the
    // promoted type replaces the half.
    place = &types.At(hitType->PromotionType);
  } else if (!sameKind(existing)) {
    if (BlocksPlacement(p, *place, p)) return;
  } else if (types.IsValid(existing.PromotionType) &&
             ((!existing.IsUpsideDown && (h > 0 || normalDown)) || (existing.IsUpsideDown && (h < 0 || normalUp)))) {
    // Here the half already stands in the target cell and was reached through a neighbour; the hit
    // must point at its free half, otherwise the overlap test below decides.
    place = &types.At(existing.PromotionType);
  } else if (BlocksPlacement(p, *place, p)) {
    return;
  }

  DataManager* data = DataManager::Instance();
  // The stock is taken after every other refusal, so a failed placement costs nothing, and before
  // the world changes, so an empty stock places nothing.
  if (!data->TakeBlock(itemId)) return;
  _toolBar->UpdateAmounts();
  world.VoxelPlace(p, place->Index, place->Tint, 1.0f, 0, true, true);
  EventOnPlaceBlock.Invoke();
  const Vector3 placedInScene = FloatingOrigin::WorldToScene(p);
  // Moves the player away along the hit face's normal when the new block is too close to the
  // camera. Both sides of the comparison are squared distances.
  if ((cameraPosition - placedInScene).SqrMagnitude() < PushOutDistanceSqr) Move(hit.Normal);
  data->CheckBlock(itemId);
}

void PlayerActions::DoHit(int damage) {
  _lastHitButtonPressed = float(Time::TimeSinceStart());
  if (!Environment) return;
  VoxelWorld& world = *Environment;
  const WorldPlayer& worldPlayer = world.Player;
  if (worldPlayer.HasSelectedItem && !worldPlayer.SelectedItemUseSound.empty())
    world.SoundRequested.Invoke(worldPlayer.SelectedItemUseSound, FloatingOrigin::SceneToWorld(GetTransform().Position()));
  // The stored ray stays as the tap left it, so that repeated swings do not creep forward.
  const Ray ray = RayFromPlayer(_rayForHit);
  // A struck character uses up the blow, so no block behind it is damaged.
  if (StrikeCharacter && StrikeCharacter(ray)) return;
  const Vector3d origin = FloatingOrigin::SceneToWorld(ray.origin);
  VoxelHit hit;
  // This cast only finds out what would be struck, so that building cells and bedrock are spared;
  // RayHit below does the damage, within its own shorter or longer range.
  if (!world.RayCast(origin, ray.direction, hit, MaxDistance, worldPlayer.hitDamageRadius, ColliderFilter::AnyCollider, -1,
                     false) ||
      !hit.IsHit())
    return;
  if (hit.Type && (hit.Type->ForAutoBuilding || hit.Type->IsBedrock)) return;
  float range = worldPlayer.hitRange;
  if (world.BuildMode) range = std::max(range, crosshairMaxDistance);
  if (world.RayHit(origin, ray.direction, damage, range, worldPlayer.hitDamageRadius) > 0) EventOnHitBlock.Invoke();
}

// Clears the gate itself, so the 0.1 second pause also holds when no StartHit came before.
Sequence PlayerActions::DelayHit() {
  _canHit = false;
  co_await WaitForSeconds{0.1f};
  _canHit = true;
}

}  // namespace Stonemere
