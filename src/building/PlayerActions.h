#pragma once
#include "data/CurrentAction.h"
#include "platform/engine/Event.h"
#include "platform/engine/Sequence.h"
#include "platform/math/Ray.h"
#include "player/PlayerManager.h"

namespace Stonemere {

class BuildingPreview;
class BuildingSites;
class GameObject;
class ModelTemplate;
class TimedBuilding;
class ToolBarLink;
struct BlockType;
struct VoxelHit;

// The player with its building actions: one current action at a time (place blocks from the
// tool bar, fill the ghosts of a building, mine, or move a building preview), the per-frame
// turn of taps and holds into that action, placing single blocks from stock and the mining
// impact timed by the swing animation.
class PlayerActions : public PlayerManager {
 public:
  static PlayerActions* Instance();

  // ---- Authored in the scene ----
  GameObject* _pickaxeFirstPerson = nullptr;
  GameObject* _pickaxeThirdPerson = nullptr;
  GameObject* _blockFirstPerson = nullptr;
  GameObject* _blockThirdPerson = nullptr;
  GameObject* _handTouchAnimation = nullptr;  // the shop's hint to tap where a building goes
  ToolBarLink* _toolBar = nullptr;  // the bar blocks are placed from
  BuildingSites* _buildingSites = nullptr;  // laying, filling and finishing buildings
  TimedBuilding* _timedBuilding = nullptr;  // paid completion and removal
  BuildingPreview* _buildingPreview = nullptr;  // where a building picked in the shop will stand
  float MaxDistance = 100.0f;        // reach of the building, mining and tool rays
  float PlaceReach = 5.0f;           // reach of single-block placement
  float PushOutDistanceSqr = 0.25f;  // a block placed this close to the camera pushes the player out
  // The sound when a block would overlap the player or another body.
  std::string CancelSound = "cancel";

  // ---- Events ----
  Event<> EventOnHitBlock;
  Event<> EventOnPlaceBlock;
  Event<> EventOnDoBuild;

  // What the other actions' owners provide once they exist (unset ones do nothing).
  std::function<void(Vector2 tap)> BuildTap;   // fill the ghost under a tap (building mode)
  std::function<void()> PreviewTap;            // re-anchor the building preview
  std::function<void()> SaveWorldNow;          // the world's own save (the save key)
  std::function<void(int corner, Vector3 centre)> BoxCorner;  // capture tool corners 0..2
  std::function<void()> StartCapture;          // capture tool: save the marked region
  std::function<void()> TestCapture;           // capture tool: rebuild the test volume (R)
  std::function<void()> LoadCapture;           // capture tool: rebuild its model (4)
  // A swing along a ray (from the player) that strikes a character instead of the ground; true
  // when it struck one, and then no block is mined.
  std::function<bool(const Ray& ray)> StrikeCharacter;

  // Buildings: the builder's chosen cells, the builder running out, and the timed jobs.
  void PushToBitWaiting(const std::vector<std::int32_t>& bits, int idBuilding) override;
  void FinishBuilding() override { ModelBuildInProgress = false; }
  void BeginBuilding(int idBuilding);
  void BeginRemoveBuilding(int idBuilding);
  // The shop's build button: enters the placement preview of the picked building (or leaves it).
  void ChangeModeCameraPreviewBuilding();
  void ModelPreviewCancel() override;

  // Swaps the tool in hand and switches the tool-bar slots on or off, then stores the action.
  void SetCurrentAction(Stonemere::CurrentAction value) override;

  // Places one block from the current slot where the last tap's ray meets the world.
  void DoBuild(Vector3 cameraPosition, Vector3 forward);
  void DoHit(int damage) override;
  // Whether a tap on what the targeting ray hit (its distance from the camera) would reach it
  // with the current action: placing reaches PlaceReach and mining the world's hit range, both
  // from the ray start moved to the player; filling a ghost reaches MaxDistance from the camera.
  bool InReach(const VoxelHit& target) const override;
  bool DispatchActions() override;
  // After the frame's actions: the capture tool's rebuild keys.
  void UpdateImpl() override;
  // Development aid: `model` whole in real blocks next to the player, no stock, no record.
  void LoadModelFor2D(const ModelTemplate& model);
  void ResetCanHit() { _canHit = true; }
  void ResetDoHit() { _canHit = true; }
  // Not started by the game itself: a short pause between hits.
  Sequence DelayHit();
  // Blocks the world drops are not collected.
  void PickUpItem(int /*newItem*/, int /*quantity*/) {}

  bool CanHit() const { return _canHit; }
  const Ray& RayForHit() const { return _rayForHit; }
  float LastHitButtonPressed() const { return _lastHitButtonPressed; }

 private:
  void StartHit();
  // The ray moved forward by the camera-to-player distance (starts at the player in third person).
  Ray RayFromPlayer(const Ray& ray) const;
  float CameraToPlayer() const;
  void ShowTools();
  bool BlocksPlacement(Vector3d position, const BlockType& type, Vector3d soundAt);

  void ShowHeldBlockType(int type);

  Stonemere::ModeCamera _toolsShownFor = Stonemere::ModeCamera::FirstPerson;
  int _heldType = -1;
  Ray _rayForHit;
  float _lastHitButtonPressed = 0.0f;
};

}  // namespace Stonemere
