/*
 * Holds the state of two highlights: a record describing the targeted voxel, and a scene object
 * that outlines a model. The object is created on first use, then updated, hidden and shown again
 * instead of being rebuilt.
 */
#include "platform/voxel/VoxelHighlights.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/ModelHighlightView.h"

namespace Stonemere {

void VoxelHighlights::HighlightVoxel(const VoxelHit& hit, Color color, float edgeWidth) {
  // A miss only clears Visible; the other fields keep their last values.
  if (!hit.IsHit()) {
    _voxel.Visible = false;
    return;
  }
  _voxel = {true, hit.Cell, hit.Normal, color, edgeWidth};
}

GameObject* VoxelHighlights::ExistingModel() const {
  return _model && !_model->IsDestroyed() ? _model : nullptr;
}

GameObject* VoxelHighlights::ModelHighlight(Scene* scene, const ModelTemplate& model, Vector3d origin,
                                            float rotationDegrees, Color color) {
  // The scene matters only for creation; an object that still exists is reused whatever scene is
  // passed.
  if (!ExistingModel()) {
    if (!scene) return nullptr;
    _model = &scene->CreateObject("Model Highlight");
    _model->AddComponent<ModelHighlightView>();
  }
  ModelHighlightView* view = _model->GetComponent<ModelHighlightView>();
  view->Model = model;
  view->HighlightColor = color;
  view->WorldOrigin = origin;
  _model->GetTransform().SetPosition(FloatingOrigin::WorldToScene(origin));
  _model->GetTransform().SetEulerAngles({0.0f, rotationDegrees, 0.0f});
  // Needed because HideModelHighlight may have switched the reused object off.
  _model->SetActive(true);
  return _model;
}

void VoxelHighlights::HideModelHighlight() {
  if (GameObject* model = ExistingModel()) model->SetActive(false);
}

}  // namespace Stonemere
