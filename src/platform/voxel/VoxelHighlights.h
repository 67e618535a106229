#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/VoxelHit.h"

namespace Stonemere {

class GameObject;
class ModelTemplate;
class Scene;

// The outlined voxel under the pointer; the renderer draws it.
struct VoxelHighlight {
  bool Visible = false;
  Vector3Int Cell;
  Vector3 Normal;
  Color HighlightColor{1, 1, 1, 1};
  float EdgeWidth = 0.02f;
};

// What the world shows over its voxels for the player: the outline of one voxel and a
// translucent copy of a model about to be placed. The renderer draws both.
class VoxelHighlights {
 public:
  // Outlines the hit voxel; a miss hides the outline.
  void HighlightVoxel(const VoxelHit& hit, Color color, float edgeWidth);
  void HideVoxelHighlight() { _voxel.Visible = false; }
  const VoxelHighlight& CurrentVoxelHighlight() const { return _voxel; }

  // Shows the model at a world origin on a scene object carrying a ModelHighlightView, made in
  // the scene on first use and reused after that. Null when it has to be made and there is no
  // scene.
  GameObject* ModelHighlight(Scene* scene, const ModelTemplate& model, Vector3d origin, float rotationDegrees,
                             Color color);
  void HideModelHighlight();

 private:
  GameObject* ExistingModel() const;

  VoxelHighlight _voxel;
  GameObject* _model = nullptr;
};

}  // namespace Stonemere
