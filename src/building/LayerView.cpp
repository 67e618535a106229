/*
 * Draws the unfilled cells of one layer of the building under construction as a highlight in the
 * world. Step picks the building and the layer, Show builds a one-layer plan from the model, and
 * Update redraws or ends it when the cell count, the building or the action changes.
 */
#include "building/LayerView.h"

#include "building/BuildingPreview.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
// A cell that only moves from one list to the other leaves the sum unchanged, and the plan too,
// since Show draws both lists.
std::size_t CellsLeft(const UserData::AutoBuildingSaving& building) {
  return building.BitWaiting.size() + building.BitIndexRemaining.size();
}
}  // namespace

void LayerView::Step(int direction) {
  if (!_player || !_dataManager) return;
  const int index = _player->CurrentBuilding;
  const auto& placed = _dataManager->UserData.ListAutoBuildingSavings;
  if (index < 0 || index >= int(placed.size())) return;
  const ModelTemplate* model = _dataManager->GetModelDefinition(placed[std::size_t(index)].Id);
  if (!model || model->sizeY <= 0) return;
  if (index != _building) Hide();
  _building = index;
  // In a model five layers high, up from -1 gives 0 and down gives 4; up from 4 gives 5, which
  // ends the view.
  const int next = _layer < 0 ? (direction > 0 ? 0 : model->sizeY - 1) : _layer + (direction > 0 ? 1 : -1);
  if (next < 0 || next >= model->sizeY) {
    Hide();
    return;
  }
  _layer = next;
  if (!Show()) Hide();
}

void LayerView::Hide() {
  // With no layer shown the highlight is left as it is, since the preview may be using it.
  if (_layer >= 0 && _player && _player->Environment) _player->Environment->HideModelHighlight();
  _layer = -1;
}

bool LayerView::Show() {
  VoxelWorld* world = _player->Environment;
  const UserData::AutoBuildingSaving& building = _dataManager->UserData.ListAutoBuildingSavings[std::size_t(_building)];
  const ModelTemplate* model = _dataManager->GetModelDefinition(building.Id);
  if (!world || !model || building.HasCompleteAutoBuilding || CellsLeft(building) == 0) return false;
  ModelTemplate plan;
  plan.sizeX = model->sizeX;
  plan.sizeY = 1;
  plan.sizeZ = model->sizeZ;
  const int layerSize = model->sizeX * model->sizeZ;
  for (const auto* cells : {&building.BitWaiting, &building.BitIndexRemaining})
    for (const std::int32_t index : *cells) {
      if (index < 0 || index >= int(model->Cells.size())) continue;
      TemplateCell cell = model->Cells[std::size_t(index)];
      // With 4 by 3 cells a layer holds 12, so index 29 lies in layer 2 at position 5, its index
      // in the one-layer plan.
      if (cell.voxelIndex / layerSize != _layer) continue;
      cell.voxelIndex %= layerSize;
      plan.Cells.push_back(std::move(cell));
    }
  // Noted before the empty-layer return, or Update would call Show again every frame.
  _cellsLeft = CellsLeft(building);
  if (plan.Cells.empty()) {  // this layer is done; the view stays on it
    world->HideModelHighlight();
    return true;
  }
  const Vector3d origin = FloatingOrigin::SceneToWorld(Vector3{building.x, building.y + float(_layer), building.z});
  world->ModelHighlight(plan, BuildingPreview::DrawnOrigin(origin, building.Rotation), float(building.Rotation), PlanColor);
  return true;
}

void LayerView::Update() {
  if (_layer < 0 || !_player || !_dataManager) return;
  const auto& placed = _dataManager->UserData.ListAutoBuildingSavings;
  const bool sameBuilding = _player->CurrentBuilding == _building && _building < int(placed.size());
  // The preview draws its own copy in the same highlight: it is left alone.
  if (_player->GetCurrentAction() == CurrentAction::PreviewBuilding) {
    _layer = -1;
    return;
  }
  if (!sameBuilding) {
    Hide();
    return;
  }
  // A cell filled or laid out since: the plan follows.
  if (CellsLeft(placed[std::size_t(_building)]) != _cellsLeft && !Show()) Hide();
}

}  // namespace Stonemere
