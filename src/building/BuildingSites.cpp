/*
 * Carries a building from its placing to its rewards. StartBuildingModel takes the first cells
 * from AutoBuilding, lays them as ghosts and registers the building; a tap then goes through
 * FillCell, TakeFromWaiting and AfterCellDone, which either grants the completion or stacks a
 * position for the next search. PushToBitWaiting adds further cells as ghosts, and cells on
 * bedrock are queued for Update to count as done. The waiting cells live in the saved record, with
 * a copy in the player that the marker reads, so the two have to be changed together. Buildings
 * are known by their index in the record, which BuildingRemoved corrects when one leaves.
 */
#include "building/BuildingSites.h"

#include <algorithm>
#include <cmath>

#include "building/AutoBuilding.h"
#include "building/PlayerActions.h"
#include "building/TimedBuilding.h"
#include "building/ToolBarLink.h"
#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "input/InputControllerBase.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldParticles.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
// Steps up from the spot beside a new building until the player fits.
constexpr int PlayerSpotTries = 99;
constexpr int PlayerSpotMargin = 3;

// The pointer leads into the record's vector, so it must not be kept across adding or removing a
// building. Null stands for a negative or outdated index as well as for a missing data manager,
// which lets callers pass the result of GetBuilding unchecked.
UserData::AutoBuildingSaving* BuildingAt(int idBuilding) {
  if (!DataManager::HasInstance()) return nullptr;
  auto& buildings = DataManager::Instance()->UserData.ListAutoBuildingSavings;
  if (idBuilding < 0 || idBuilding >= int(buildings.size())) return nullptr;
  return &buildings[std::size_t(idBuilding)];
}

// Needs the data manager to exist, which holds for an entry that came from BuildingAt. The result
// can be null when the catalog has no model for the id.
const ModelTemplate* ModelOf(const UserData::AutoBuildingSaving& building) {
  return DataManager::Instance()->GetModelDefinition(building.Id);
}
}  // namespace

// Puts the three components on one object and links them both ways: the builder reports to the
// player, while the player and the timed builder reach the sites. With null `data` the builder
// refuses its requests.
BuildingSites& BuildingSites::AddTo(GameObject& object, PlayerActions& player, DataManager* data) {
  AutoBuilding& builder = object.AddComponent<AutoBuilding>();
  builder._playerManager = &player;
  builder._dataManager = data;
  BuildingSites& sites = object.AddComponent<BuildingSites>();
  TimedBuilding& timed = object.AddComponent<TimedBuilding>();
  sites._player = &player;
  sites._autoBuilding = &builder;
  sites._timedBuilding = &timed;
  timed._sites = &sites;
  player._buildingSites = &sites;
  player._timedBuilding = &timed;
  return sites;
}

// ---------------------------------------------------------------------------------------------
// Starting a building

bool BuildingSites::StartBuildingModel(Vector3 origin, int rotation, int catalogId) {
  // The checks that can refuse the start come before the first change to the world, the record or
  // the player, so false means that nothing was placed or charged. AutoBuilding::Init is the last
  // of them because it resets the builder when it accepts; it refuses while a search is in flight.
  if (!_player || !DataManager::HasInstance()) return false;
  DataManager& data = *DataManager::Instance();
  const ModelTemplate* model = data.GetModelDefinition(catalogId);
  if (!model || model->Cells.empty()) return false;
  const int turns = rotation == 90 ? 1 : rotation == 180 ? 2 : rotation == 270 ? 3 : 0;
  if (data.IsOverlapWithOtherBuilding(origin, model->sizeX, model->sizeY, model->sizeZ, turns)) return false;
  if (!_autoBuilding) return false;
  bool acceptable = false;
  std::vector<std::int32_t> remaining;
  const std::vector<std::int32_t> waiting = _autoBuilding->Init(*model, acceptable, remaining);
  if (!acceptable) return false;
  _player->ModelPreviewCancel();
  _player->SetCurrentAction(CurrentAction::Build);
  _player->_bitWaiting.clear();
  // The first ghosts are laid before the building is registered, so that the save registering it
  // has them: a game ended before the next save would otherwise find a building with no ghost
  // to fill.
  const std::vector<std::int32_t> skipped = LayCells(BuildingFrame(*model, origin, rotation), waiting);
  // Counted before the same save too: a copy once placed is never free again after a restart.
  const bool freeCopy = CountCopy(catalogId);
  data.AddAutoBuilding(origin, rotation, catalogId, remaining, waiting);
  // The new building was appended, so it is the last entry.
  const int building = int(data.UserData.ListAutoBuildingSavings.size()) - 1;
  // The player's copy and CurrentBuilding have to be set before ShowMarker below, which finds the
  // first ghost through them.
  _player->_bitWaiting = waiting;
  _player->CurrentBuilding = building;
  // Waiting and remaining together are the whole model here, so the bar starts with all cells
  // still to fill.
  SetProgress(building, int(waiting.size() + remaining.size()));
  _player->ModelBuildInProgress = true;
  if (PlayAudio) PlayAudio(StartSound);
  SettleSkipped(skipped, building);
  ShowMarker();
  // Comes after ShowMarker, because the look is turned onto the marker when it shows.
  MovePlayerNextTo(origin, rotation, *model);
  if (!freeCopy) ChargeForCopy(catalogId);
  return true;
}

void BuildingSites::MovePlayerNextTo(Vector3 origin, int rotation, const ModelTemplate& model) {
  VoxelWorld* world = _player->Environment;
  if (!world) return;
  // Past the far corner of the footprint, in the building's own turn: half the size and a margin
  // out from the origin, yet never less than the size, or a large building would take the spot.
  const int along = std::max(model.sizeX / 2 + PlayerSpotMargin, model.sizeX);
  // A side of 4 gives max(2 + 3, 4) = 5 blocks, a side of 10 gives max(5 + 3, 10) = 10.
  const int across = std::max(model.sizeZ / 2 + PlayerSpotMargin, model.sizeZ);
  const Vector2Int offset = BuildingFrame::Turn(along, across, rotation);
  Vector3 spot = origin + Vector3{float(offset.x), 0.0f, float(offset.y)};
  // Tries the spot's own height and up to 99 blocks above it; when all of them are taken, the
  // player stays where they are.
  for (int step = 0; step <= PlayerSpotTries; ++step, spot.y += 1.0f) {
    if (world->GetVoxel(FloatingOrigin::SceneToWorld(spot), true).Type != 0) continue;
    // The body's origin is its middle: it stands on the floor of the free cell.
    const Vector3 standing = spot + Vector3{0.5f, _player->GetCharacterHeight() * 0.5f, 0.5f};
    _player->MoveTo(standing);
    // The body reaches the spot with the next physics step: the look is turned from there, onto
    // the first ghost to fill when the marker shows it, so the first click fills it.
    Transform& body = _player->GetTransform();
    const Transform* eye = _player->MouseLook.CameraTransform();
    if (MarkerShown() && eye) {
      // The eye keeps its offset from the body, so adding that offset to the standing place gives
      // where the eye is going to be.
      _player->MouseLook.AimAt(MarkerPosition(), standing + (eye->Position() - body.Position()));
      return;
    }
    // LookTarget gets the body at its old place, so the target is shifted by the same distance.
    // With the body at x = 0, the standing place at 10 and the origin at 4, the target is -6: the
    // same direction as from 10 to 4.
    _player->MouseLook.LookTarget(origin - standing + body.Position(), body);
    return;
  }
}

// Counts the new copy and tells whether it was a free one. With two free copies left, the next two
// starts return true and the third returns false and is charged. A building missing from the
// unlocked list is not counted and is charged too.
bool BuildingSites::CountCopy(int catalogId) {
  for (UserData::Building& owned : DataManager::Instance()->UserData.ListBuildingUnlocks) {
    if (owned.Id != catalogId) continue;
    owned.AmountHadBuilding += 1;
    if (owned.AmountFreeRemaining <= 0) return false;
    owned.AmountFreeRemaining -= 1;
    return true;
  }
  return false;
}

void BuildingSites::ChargeForCopy(int catalogId) {
  DataManager& data = *DataManager::Instance();
  if (!data._buildingFactory) return;
  // The catalog id serves directly as the index, so it has to lie within BuildingDatas.
  const BuildingData& entry = data._buildingFactory->BuildingDatas[std::size_t(catalogId)];
  // The shop checked the balance before the preview; a failed charge undoes nothing.
  data.TakeCoin(entry.Price, entry.TypePrice);
}

// ---------------------------------------------------------------------------------------------
// Laying ghosts

std::vector<std::int32_t> BuildingSites::LayGhosts(const std::vector<std::int32_t>& cells, int idBuilding) {
  // An empty result means that no cell was skipped, which is also the answer when the building or
  // its model is gone and nothing was laid.
  const UserData::AutoBuildingSaving* building = BuildingAt(idBuilding);
  const ModelTemplate* model = building ? ModelOf(*building) : nullptr;
  if (!model) return {};
  return LayCells(BuildingFrame(*model, *building), cells);
}

// Works from a frame instead of a building index, since StartBuildingModel lays the first ghosts
// before the building is in the record. Returns the cells that lie on bedrock and were left as
// they are.
std::vector<std::int32_t> BuildingSites::LayCells(const BuildingFrame& frame, const std::vector<std::int32_t>& cells) {
  std::vector<std::int32_t> skipped;
  VoxelWorld* world = _player ? _player->Environment : nullptr;
  if (!world) return skipped;
  const ModelTemplate& model = frame.Model();
  for (const std::int32_t cell : cells) {
    // A cell index that does not fit the model is passed over and not reported as skipped, so it
    // is not settled later either.
    if (cell < 0 || cell >= int(model.Cells.size())) continue;
    const Vector3d at = FloatingOrigin::SceneToWorld(frame.CellPosition(cell));
    if (world->TypeOf(world->GetVoxel(at, true)).IsBedrock) {
      skipped.push_back(cell);
      continue;
    }
    const TemplateCell& templateCell = model.Cells[std::size_t(cell)];
    world->VoxelPlace(at, templateCell.Type, templateCell.finalColor, 1.0f, 0, true, true);
  }
  return skipped;
}

void BuildingSites::PushToBitWaiting(const std::vector<std::int32_t>& bits, int idBuilding) {
  UserData::AutoBuildingSaving* building = BuildingAt(idBuilding);
  if (!building || !_player) return;
  // Cells chosen just before a removal began would come up as ghosts behind it and stay.
  if (_timedBuilding && _timedBuilding->RemovalRuns(idBuilding)) return;
  std::vector<std::int32_t>& waiting = _player->_bitWaiting;
  // Rebuilt from the record and written back with the new cells at the end, so both lists agree
  // and the older ghosts stay in front, where the marker looks.
  waiting = building->BitWaiting;
  waiting.insert(waiting.end(), bits.begin(), bits.end());
  building->BitWaiting = waiting;
  SettleSkipped(LayGhosts(bits, idBuilding), idBuilding);
}

// A cell on bedrock is never laid, so no tap can fill it: left waiting, it would keep its
// building from ever being finished by hand. It counts as done instead, as if filled.
void BuildingSites::SettleSkipped(const std::vector<std::int32_t>& skipped, int idBuilding) {
  // Queued instead of settled at once: settling can complete the building, and StartBuildingModel
  // still has to show the marker and move the player after this call.
  for (const std::int32_t cell : skipped) _skipped.push_back({idBuilding, cell});
}

void BuildingSites::Update() {
  // The queue is moved out first, so whatever is queued or renumbered while cells are being
  // settled does not disturb this loop. A moved-from vector has no guaranteed content, hence the
  // clear.
  const std::vector<SkippedCell> skipped = std::move(_skipped);
  _skipped.clear();
  for (const SkippedCell& cell : skipped) SettleCell(cell.Cell, cell.Building);
}

void BuildingSites::SettleCell(std::int32_t cell, int idBuilding) {
  const UserData::AutoBuildingSaving* building = BuildingAt(idBuilding);
  // A cell no longer waiting was dealt with before, so it ends here and cannot complete the
  // building a second time.
  if (!building || !TakeFromWaiting(idBuilding, cell, false)) return;
  const Vector3 at = BuildingFrame::CellCentre(BuildingFrame(*ModelOf(*building), *building).CellPosition(cell));
  AfterCellDone(idBuilding, at, true);
}

// ---------------------------------------------------------------------------------------------
// Filling ghosts

void BuildingSites::Tap(Vector2 screenPoint) {
  InputControllerBase* input = _player ? _player->Input() : nullptr;
  Camera* camera = _player ? _player->_camera : nullptr;
  if (input && camera && MarkerShown()) {
    // The marker's z stays in the difference below, so its depth counts towards the distance along
    // with the offset on the screen.
    const Vector3 marker = camera->WorldToScreenPoint(MarkerPosition(), input->Input().ScreenSize());
    if ((marker - Vector3{screenPoint.x, screenPoint.y, 0.0f}).Magnitude() < MarkerTapDistance) {
      DoTapHighlightBlock();
      return;
    }
  }
  // Away from the marker, the block the camera ray meets decides, so any ghost within reach can be
  // filled and not just the marked one.
  DoReplaceInAutoBuilding();
}

void BuildingSites::DoTapHighlightBlock() {
  if (!_highlightAutoBuilding) return;
  const Vector3 marker = MarkerPosition();
  // The marker stands at the centre of its cell, so its position names the cell without a ray
  // cast.
  FillCell(FloatingOrigin::SceneToWorld(marker), marker, marker);
}

void BuildingSites::DoReplaceInAutoBuilding() {
  VoxelWorld* world = _player ? _player->Environment : nullptr;
  if (!world) return;
  const Ray ray = _player->GetCameraRay();
  VoxelHit hit;
  if (!world->RayCast(FloatingOrigin::SceneToWorld(ray.origin), ray.direction, hit, _player->MaxDistance,
                      world->Player.hitDamageRadius, ColliderFilter::AnyCollider, -1, false) ||
      hit.VoxelIndex < 0)
    return;
  const Vector3 centre = FloatingOrigin::WorldToScene(hit.VoxelCenter);
  FillCell(hit.VoxelCenter, centre, centre);
}

// Turns the ghost at `cell` (world coordinates) into its real block and brings its building up to
// date. `scenePosition` is the same cell in scene coordinates and finds the building; `askAt` is
// where the search for further cells starts.
void BuildingSites::FillCell(Vector3d cell, Vector3 scenePosition, Vector3 askAt) {
  VoxelWorld* world = _player->Environment;
  if (!world || !DataManager::HasInstance()) return;
  DataManager& data = *DataManager::Instance();
  const BlockType& ghost = world->TypeOf(world->GetVoxel(cell, true));
  // Ordinary blocks and ghosts without a real counterpart end here, before a block is taken from
  // the player.
  if (!ghost.ForAutoBuilding || !world->BlockTypes().IsValid(ghost.ReplacementType)) return;
  const BlockType& real = world->BlockTypes().At(ghost.ReplacementType);
  // A refusal leaves the ghost in place, still waiting to be filled.
  if (!data.TakeBlock(real.Name)) return;
  if (world->BuildMode) _player->MaxDistance = std::max(_player->MaxDistance, _player->crosshairMaxDistance);
  world->VoxelPlace(cell, real.Index, ghost.Tint, 1.0f, 0, true, true);
  _player->EventOnDoBuild.Invoke();
  if (_player->_toolBar) _player->_toolBar->UpdateAmounts();

  // A ghost outside the buildings gives a negative index, for which BuildingAt returns null: the
  // block stays placed and no progress is counted.
  const int b = data.GetBuilding(scenePosition);
  if (UserData::AutoBuildingSaving* building = BuildingAt(b)) {
    _player->CurrentBuilding = b;
    const int voxelIndex = BuildingFrame(*ModelOf(*building), *building).VoxelIndexAt(scenePosition);
    const ModelTemplate& model = *ModelOf(*building);
    const auto& waiting = building->BitWaiting;
    // The waiting list holds positions in model.Cells while the frame gives a voxel index, so the
    // two are compared through the cell's voxelIndex. The range test comes first because the
    // entries come from the record.
    const auto entry = std::find_if(waiting.begin(), waiting.end(), [&](std::int32_t c) {
      return c >= 0 && c < int(model.Cells.size()) && model.Cells[std::size_t(c)].voxelIndex == voxelIndex;
    });
    _player->_bitWaiting = waiting;
    // Only a fill that took a waiting cell can finish its building: a stray ghost in the box
    // of a finished one must not pay its rewards again.
    const bool taken = entry != waiting.end() && TakeFromWaiting(b, *entry, true);
    // True means the building is done, and then the CheckBlock call below is left out.
    if (AfterCellDone(b, askAt, taken)) return;
  }
  data.CheckBlock(real.Name);
}

// Needs a valid idBuilding, as the record is used without a null check. The cell index is taken by
// value, so a caller may pass an element of the very list it is erased from. False means the cell
// was not waiting and nothing changed.
bool BuildingSites::TakeFromWaiting(int idBuilding, std::int32_t cellIndex, bool showProgress) {
  UserData::AutoBuildingSaving& building = *BuildingAt(idBuilding);
  const auto entry = std::find(building.BitWaiting.begin(), building.BitWaiting.end(), cellIndex);
  if (entry == building.BitWaiting.end()) return false;
  // Counted before the erase, hence the minus one: 2 waiting and 5 remaining cells show 6 still to
  // fill.
  if (showProgress) SetProgress(idBuilding, int(building.BitWaiting.size() + building.BitIndexRemaining.size()) - 1);
  building.BitWaiting.erase(entry);
  // The player's copy belongs to the current building; a cell settled in another one must not
  // overwrite it.
  if (_player->CurrentBuilding == idBuilding) _player->_bitWaiting = building.BitWaiting;
  return true;
}

// Decides what follows once a cell has left the waiting list, and returns true when nothing is
// left and the caller took a cell. `mayComplete` keeps a building that was already finished from
// being granted again.
bool BuildingSites::AfterCellDone(int idBuilding, Vector3 askAt, bool mayComplete) {
  const UserData::AutoBuildingSaving& building = *BuildingAt(idBuilding);
  if (building.BitWaiting.empty() && building.BitIndexRemaining.empty()) {
    if (!mayComplete) return false;
    // A timed completion under way pays when it ends: finishing its last ghosts by hand meanwhile
    // must not pay twice.
    if (!(_timedBuilding && _timedBuilding->CompletionRuns(idBuilding))) GrantCompletion(idBuilding);
    return true;
  }
  if (_player->CurrentBuilding == idBuilding) {
    if (building.BitWaiting.empty()) HideMarker();
    else ShowMarker();
  }
  // Asks for more cells while up to two ghosts are still there, so the player can go on filling
  // during the search. With three waiting nothing is requested yet.
  if (building.BitWaiting.size() <= 2 && _autoBuilding) _autoBuilding->PushBitToStack(askAt);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Completion

void BuildingSites::GrantCompletion(int idBuilding) {
  const UserData::AutoBuildingSaving* building = BuildingAt(idBuilding);
  if (!building) return;
  DataManager& data = *DataManager::Instance();
  const int catalogId = building->Id;
  if (CompleteBuildingDialog) CompleteBuildingDialog(catalogId);
  if (PlayAudio) PlayAudio(CompleteSound);
  // The record may hold an id that the catalog lacks; the rewards are left out then, and the
  // effects below still run.
  if (data._buildingFactory && catalogId >= 0 && catalogId < int(data._buildingFactory->BuildingDatas.size())) {
    const BuildingData& entry = data._buildingFactory->BuildingDatas[std::size_t(catalogId)];
    data.AddExp(entry.ExpReward);
    data.AddCoin(entry.GoldReward, TypeCoin::Gold);
    data.AddCoin(entry.GemReward, TypeCoin::Gem);
  }
  if (_fireworkEffect) {
    if (const ModelTemplate* model = ModelOf(*building)) {
      const BuildingFrame frame(*model, *building);
      // Taking the far corner through the frame makes the midpoint right for any turn. An unturned
      // 4 x 3 x 4 model at the origin has its far cell at (3, 2, 3), which puts the firework at
      // (2, 2.5, 2): the middle of the footprint, one block above half the height.
      const Vector3 far = frame.VoxelPosition(model->VoxelIndex(model->sizeX - 1, model->sizeY - 1, model->sizeZ - 1));
      _fireworkEffect->GetTransform().SetPosition((frame.Origin() + far) * 0.5f + Vector3{0.5f, 1.5f, 0.5f});
    }
    _fireworkEffect->Play();
  }
  // Finishing another building leaves the marker and the bar of the current one showing.
  if (_player && _player->CurrentBuilding == idBuilding) {
    HideMarker();
    HideProgress();
  }
}

// ---------------------------------------------------------------------------------------------
// The marker and the progress bar

void BuildingSites::ShowMarker() {
  if (!_highlightAutoBuilding || !_player) return;
  // A timed completion or removal puts blocks in or takes them out on its own: nothing to point at.
  if (_timedBuilding && _timedBuilding->Running()) {
    HideMarker();
    return;
  }
  const UserData::AutoBuildingSaving* building = BuildingAt(_player->CurrentBuilding);
  const ModelTemplate* model = building ? ModelOf(*building) : nullptr;
  const std::vector<std::int32_t>& waiting = _player->_bitWaiting;
  // The marker stands on the first waiting cell. Without one, or with an index the model does not
  // have, it is hidden so that it cannot stay on a cell already filled.
  if (!model || waiting.empty() || waiting.front() < 0 || waiting.front() >= int(model->Cells.size())) {
    HideMarker();
    return;
  }
  const Vector3 cell = BuildingFrame(*model, *building).CellPosition(waiting.front());
  _highlightAutoBuilding->GetTransform().SetPosition(BuildingFrame::CellCentre(cell));
  _highlightAutoBuilding->SetActive(true);
}

void BuildingSites::HideMarker() {
  if (_highlightAutoBuilding) _highlightAutoBuilding->SetActive(false);
}

bool BuildingSites::MarkerShown() const { return _highlightAutoBuilding && _highlightAutoBuilding->ActiveSelf(); }

Vector3 BuildingSites::MarkerPosition() const {
  // Without a marker object this is the zero vector, which is no real cell, so callers check for
  // the marker first.
  return _highlightAutoBuilding ? _highlightAutoBuilding->GetTransform().Position() : Vector3{};
}

// Takes the number of cells still unfilled, not of those done; the model's cell count is passed
// along as the total.
void BuildingSites::SetProgress(int idBuilding, int waitingAndRemaining) {
  const UserData::AutoBuildingSaving* building = BuildingAt(idBuilding);
  const ModelTemplate* model = building ? ModelOf(*building) : nullptr;
  InputControllerBase* input = _player ? _player->Input() : nullptr;
  if (model && input) input->SetProgressBuilding(waitingAndRemaining, int(model->Cells.size()));
}

void BuildingSites::HideProgress() {
  if (InputControllerBase* input = _player ? _player->Input() : nullptr) input->DeactiveProgressBuilding();
}

// ---------------------------------------------------------------------------------------------

void BuildingSites::LoadModelFor2D(const ModelTemplate& model) {
  // Places the model beside the player as real blocks; no building is registered, so no waiting
  // cells, progress or rewards follow.
  VoxelWorld* world = _player ? _player->Environment : nullptr;
  if (!world) return;
  const Vector3 at = _player->GetTransform().Position();
  for (const TemplateCell& cell : model.Cells) {
    const Vector3Int local = model.CellPosition(cell.voxelIndex);
    // The model's size is added to centre it that far from the player: with a sizeX of 6, local x
    // from 0 to 5 lands 3 to 8 blocks away.
    const Vector3 offset{float(model.sizeX + (local.x - model.sizeX / 2)), float(local.y),
                         float(model.sizeZ + (local.z - model.sizeZ / 2))};
    const BlockType& ghost = world->BlockTypes().At(cell.Type);
    // A type without a valid replacement is placed as it is.
    const int real = world->BlockTypes().IsValid(ghost.ReplacementType) ? ghost.ReplacementType : cell.Type;
    world->VoxelPlace(FloatingOrigin::SceneToWorld(at + offset), real, cell.finalColor, 1.0f, 0, true, true);
  }
}

void BuildingSites::BuildingRemoved(int idBuilding) {
  // Entries of the removed building go before the later ones move down. The other way round,
  // removing 2 would turn an entry of 3 into 2 and erase it as well.
  std::erase_if(_skipped, [&](const SkippedCell& cell) { return cell.Building == idBuilding; });
  for (SkippedCell& cell : _skipped)
    if (cell.Building > idBuilding) cell.Building -= 1;
  if (_autoBuilding) _autoBuilding->BuildingRemoved(idBuilding);
  if (!_player) return;
  if (_player->CurrentBuilding == idBuilding) {
    // With no current building, BuildingAt returns null, so the marker stays hidden until a
    // building becomes current again.
    _player->CurrentBuilding = -1;
    _player->_bitWaiting.clear();
    HideMarker();
  } else if (_player->CurrentBuilding > idBuilding) {
    // The current building is the same one at its new index, so its waiting cells and marker
    // remain as they are.
    _player->CurrentBuilding -= 1;
  }
}

}  // namespace Stonemere
