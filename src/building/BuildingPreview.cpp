#include "building/BuildingPreview.h"

#include <algorithm>
#include <cmath>

#include "building/BuildingShopLink.h"
#include "building/BuildingSites.h"
#include "building/PlayerActions.h"
#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "input/InputControllerBase.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
const Color PreviewColor{0.55f, 0.85f, 1.0f, 0.5f};
constexpr float PlateThickness = 0.05f;
// The model's lowest layer takes the place of the tapped ground block: the plate lies on top of
// that layer, where the ground shows, not inside the block.
constexpr float PlateLift = 1.1f;

// The highlight turns its model about the origin's corner, the placed building about the middle
// of its origin cell: this is where the highlight goes so that both cover the same cells.
int QuarterTurns(int rotationDegrees) {
  return rotationDegrees == 90 ? 1 : rotationDegrees == 180 ? 2 : rotationDegrees == 270 ? 3 : 0;
}
}  // namespace

Vector3d BuildingPreview::DrawnOrigin(Vector3d origin, int rotationDegrees) {
  const Vector3 middle{0.5f, 0.0f, 0.5f};
  const Vector3 turned = Quaternion::Euler(0.0f, float(rotationDegrees), 0.0f) * middle;
  return origin + Vector3d{double(middle.x - turned.x), 0.0, double(middle.z - turned.z)};
}

Vector3d BuildingPreview::PlacementOrigin(Vector3d anchor, const ModelTemplate& model, int rotationDegrees) {
  const double hx = model.sizeX / 2, hz = model.sizeZ / 2;
  double f = hx, d = hz;
  switch (rotationDegrees) {
    case 90: f = hz, d = -hx; break;
    case 180: f = -hx, d = -hz; break;
    case 270: f = -hz, d = hx; break;
    default: break;
  }
  return {std::floor(anchor.x - f), std::floor(anchor.y - 0.5 + model.offsetY), std::floor(anchor.z - d)};
}

const ModelTemplate* BuildingPreview::PickedModel() const {
  const ModelTemplate* model = _buildingShop ? _buildingShop->GetModelDefinition() : nullptr;
  return model && !model->Cells.empty() ? model : nullptr;
}

int BuildingPreview::FinishPrice() const {
  const ModelTemplate* model = PickedModel();
  return model ? int(model->Cells.size()) * FinishGoldPerCell : 0;
}

bool BuildingPreview::Active() const { return _player && _player->ModelBuildPreview; }

bool BuildingPreview::WarningShown() const { return _warningOverlapBuilding && _warningOverlapBuilding->ActiveSelf(); }

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void BuildingPreview::ChangeModeCameraPreviewBuilding() {
  if (Active())
    Leave();
  else
    Enter();
}

void BuildingPreview::Enter() {
  if (!_player || !PickedModel()) return;
  if (GoHomeScreen) GoHomeScreen();
  if (OpenPreviewScreen) OpenPreviewScreen();
  _buildRotationDegrees = 0;
  if (FinishLabel) FinishLabel("Finish Building\n" + std::to_string(FinishPrice()));
  _player->ModelBuildPreview = true;
  _player->SetCurrentAction(CurrentAction::PreviewBuilding);
  // The spot starts on the ground under the camera, a little ahead, before the camera moves.
  VoxelWorld* world = _player->Environment;
  const Ray ray = _player->GetCameraRay();
  VoxelHit hit;
  const bool found = world && world->RayCast(FloatingOrigin::SceneToWorld(ray.origin), -_player->GetTransform().Up(), hit,
                                             _player->MaxDistance, 0, ColliderFilter::AnyCollider) &&
                     hit.IsHit();
  _player->UseBuildingCamera(true);
  if (found) _modelBuildPreviewPosition = AnchorOn(hit.VoxelCenter + Vector3d{2.0, 0.0, 2.0}, false);
  else _modelBuildPreviewPosition = FloatingOrigin::SceneToWorld(_player->GetTransform().Position());
  ModelBuildPreviewUpdate(false);
}

void BuildingPreview::Leave() {
  if (GoHomeScreen) GoHomeScreen();
  if (!_player) return;
  _player->ModelBuildPreview = false;
  _player->SetCurrentAction(CurrentAction::Build);
  _player->UseBuildingCamera(false);
}

bool BuildingPreview::ModelPreviewCancel() {
  const bool wasActive = Active();
  if (wasActive) ChangeModeCameraPreviewBuilding();
  // Also when the view was given back without it (the home action): no copy stays behind.
  if (_player && _player->Environment) _player->Environment->HideModelHighlight();
  if (_warningOverlapBuilding) _warningOverlapBuilding->SetActive(false);
  return wasActive;
}

// ---------------------------------------------------------------------------------------------
// Following taps

Vector3d BuildingPreview::AnchorOn(Vector3d centre, bool vegetation) {
  if (vegetation) centre.y -= 1.0;
  _modelBuildPreviewOffset = std::max(0.0f, _modelBuildPreviewOffset);
  centre.y += std::floor(_modelBuildPreviewOffset);
  return centre;
}

void BuildingPreview::ModelBuildPreviewUpdate(bool updatePosition) {
  const ModelTemplate* model = PickedModel();
  if (!Active() || !model) return;
  VoxelWorld* world = _player->Environment;
  if (!world) return;
  if (updatePosition) {
    // A tap at the sky has no voxel to stand on: the preview stays where it was.
    const InputControllerBase* input = _player->Input();
    const VoxelHit* target = input ? &input->TargetVoxelHitInfo : nullptr;
    if (target && target->IsHit())
      _modelBuildPreviewPosition = AnchorOn(target->VoxelCenter, target->Type && target->Type->IsVegetation);
  }
  const Vector3d origin = PlacementOrigin(_modelBuildPreviewPosition, *model, _buildRotationDegrees);
  _modelBuildPreviewGO =
      world->ModelHighlight(*model, DrawnOrigin(origin, _buildRotationDegrees), float(_buildRotationDegrees), PreviewColor);
  // The same box the start checks, so the plate shows exactly when start would refuse.
  if (DataManager::HasInstance() &&
      DataManager::Instance()->IsOverlapWithOtherBuilding(FloatingOrigin::WorldToScene(origin), model->sizeX, model->sizeY,
                                                          model->sizeZ, QuarterTurns(_buildRotationDegrees)))
    ShowWarning(origin, *model);
  else if (_warningOverlapBuilding)
    _warningOverlapBuilding->SetActive(false);
}

void BuildingPreview::ShowWarning(Vector3d origin, const ModelTemplate& model) {
  if (!_warningOverlapBuilding) return;
  // The plate lies flat under the footprint, one block wider than the model each way.
  const Vector2Int far = BuildingFrame::Turn(model.sizeX - 1, model.sizeZ - 1, _buildRotationDegrees);
  const Vector3d middle = origin + Vector3d{(std::min(0, far.x) + std::max(0, far.x) + 1) * 0.5, PlateLift,
                                            (std::min(0, far.y) + std::max(0, far.y) + 1) * 0.5};
  Transform& plate = _warningOverlapBuilding->GetTransform();
  plate.SetPosition(FloatingOrigin::WorldToScene(middle));
  plate.SetEulerAngles({0.0f, float(_buildRotationDegrees), 0.0f});
  plate.SetLocalScale({float(model.sizeX + 1), PlateThickness, float(model.sizeZ + 1)});
  _warningOverlapBuilding->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Placing

bool BuildingPreview::AnchorInView() const {
  const Camera* camera = _player->_camera;
  const InputControllerBase* input = _player->Input();
  if (!camera || !input) return true;
  const Vector2 size = input->Input().ScreenSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return true;
  const Vector3 screen = camera->WorldToScreenPoint(FloatingOrigin::WorldToScene(_modelBuildPreviewPosition), size);
  const float x = screen.x / size.x, y = screen.y / size.y;
  return screen.z >= 0.0f && x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
}

bool BuildingPreview::StartBuildingModel() {
  const ModelTemplate* model = PickedModel();
  if (!Active() || !model || !_sites || !AnchorInView()) return false;
  const Vector3d origin = PlacementOrigin(_modelBuildPreviewPosition, *model, _buildRotationDegrees);
  return _sites->StartBuildingModel(FloatingOrigin::WorldToScene(origin), _buildRotationDegrees,
                                    _buildingShop->GetCurrentBuilding());
}

// ---------------------------------------------------------------------------------------------
// The bar's buttons

void BuildingPreview::Cancel() {
  ModelPreviewCancel();
  if (PlayAudio) PlayAudio(ClickSound);
}

void BuildingPreview::Rotate() {
  if (PlayAudio) PlayAudio(ClickSound);
  _buildRotationDegrees = (_buildRotationDegrees + 90) % 360;
  ModelBuildPreviewUpdate(false);
}

void BuildingPreview::Start() {
  if (PlayAudio) PlayAudio(ClickSound);
  StartBuildingModel();
}

void BuildingPreview::PayToFinish() {
  if (PlayAudio) PlayAudio(ClickSound);
  if (!Active() || !DataManager::HasInstance() || !PickedModel()) return;
  DataManager& data = *DataManager::Instance();
  const int price = FinishPrice();
  if (!data.TakeCoin(price, TypeCoin::Gold)) {
    data.ShowNotEnoughCoin(TypeCoin::Gold, FROM::_play_screen);
    return;
  }
  // The gold is taken before the building's own price; a spot that is refused gives it back,
  // as nothing was bought.
  if (!StartBuildingModel()) {
    data.AddCoin(price, TypeCoin::Gold);
    return;
  }
  if (_player) _player->BeginBuilding(_player->CurrentBuilding);
}

}  // namespace Stonemere
