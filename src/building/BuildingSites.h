#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"

namespace Stonemere {

class AutoBuilding;
class BuildingFrame;
class DataManager;
class GameObject;
class ModelTemplate;
class PlayerActions;
class TimedBuilding;
class WorldParticles;

// The buildings the player raises by hand: starting one where the preview stands, laying its
// waiting cells into the world as ghosts, filling a ghost from stock on a tap, the marker on
// the cell to fill next, and the rewards of a finished building. It keeps the player's building
// fields (CurrentBuilding, the waiting cells, ModelBuildInProgress); the record changes only
// through the data manager.
class BuildingSites : public Component {
 public:
  // A tap this close (pixels) to the marker's screen point fills the marker's cell.
  static constexpr float MarkerTapDistance = 100.0f;
  // Sound list ids (the sound table of the scene).
  static constexpr int StartSound = 1;
  static constexpr int CompleteSound = 2;

  // ---- Authored in the scene ----
  PlayerActions* _player = nullptr;
  GameObject* _highlightAutoBuilding = nullptr;  // the next-cell marker
  WorldParticles* _fireworkEffect = nullptr;     // played over a finished building
  TimedBuilding* _timedBuilding = nullptr;
  AutoBuilding* _autoBuilding = nullptr;  // chooses the cells laid out next
  // The completion dialog: told the catalog id of the finished building, then pushed.
  std::function<void(int catalogId)> CompleteBuildingDialog;
  std::function<void(int id)> PlayAudio;  // the sound manager's interface sounds

  // The building objects beside the player: the automatic builder, these sites and the timed
  // jobs, added to `object` and linked to each other, the player and the data manager.
  static BuildingSites& AddTo(GameObject& object, PlayerActions& player, DataManager* data);

  // Places catalog building `catalogId` with its origin at `origin` (scene coordinates, whole
  // numbers) turned by `rotation` degrees: refused (false) when it touches a placed building or
  // the builder is busy. Registers it, lays its first cells, counts the copy and charges the
  // price unless a free copy is left, and moves the player next to the site.
  bool StartBuildingModel(Vector3 origin, int rotation, int catalogId);

  // A tap in building mode: near the marker it fills the marker's cell, elsewhere the ghost
  // under the pointer.
  void Tap(Vector2 screenPoint);
  void DoTapHighlightBlock();
  void DoReplaceInAutoBuilding();

  // The builder's chosen cells join building idBuilding's waiting list and are laid as ghosts.
  void PushToBitWaiting(const std::vector<std::int32_t>& bits, int idBuilding);
  // Lays cells of building idBuilding as ghosts; cells on bedrock are left out and returned.
  std::vector<std::int32_t> LayGhosts(const std::vector<std::int32_t>& cells, int idBuilding);

  // Rewards of a finished building: the dialog, experience, coins and gems, sound, fireworks.
  void GrantCompletion(int idBuilding);

  // The marker on the first waiting cell of the current building, or hidden.
  void ShowMarker();
  void HideMarker();
  bool MarkerShown() const;
  Vector3 MarkerPosition() const;
  void HideProgress();

  // Development aid: the whole model in real blocks next to the player, no stock, no record.
  void LoadModelFor2D(const ModelTemplate& model);

  // Building idBuilding left the record: the player's indices follow the shift.
  void BuildingRemoved(int idBuilding);

  // Settles the cells left out on bedrock the frame after they were laid, once the builder has
  // written back what remains.
  void Update() override;

 private:
  std::vector<std::int32_t> LayCells(const BuildingFrame& frame, const std::vector<std::int32_t>& cells);
  // Fills the ghost at `cell` (world coordinates); `scenePosition` finds its building and
  // `askAt` is where the builder searches from.
  void FillCell(Vector3d cell, Vector3 scenePosition, Vector3 askAt);
  // Cells that can never be filled by hand (bedrock) count as done.
  void SettleSkipped(const std::vector<std::int32_t>& skipped, int idBuilding);
  void SettleCell(std::int32_t cell, int idBuilding);
  // Takes `cell` out of the waiting list; true when it was there.
  bool TakeFromWaiting(int idBuilding, std::int32_t cellIndex, bool showProgress);
  // After a cell left the waiting list: finish the building (true; only when mayComplete), or
  // move the marker and ask the builder for more.
  bool AfterCellDone(int idBuilding, Vector3 askAt, bool mayComplete);
  void MovePlayerNextTo(Vector3 origin, int rotation, const ModelTemplate& model);
  // Counts the copy placed; true when it was one of the free ones.
  bool CountCopy(int catalogId);
  void ChargeForCopy(int catalogId);
  void SetProgress(int idBuilding, int waitingAndRemaining);

  struct SkippedCell {
    int Building;
    std::int32_t Cell;
  };
  std::vector<SkippedCell> _skipped;
};

}  // namespace Stonemere
