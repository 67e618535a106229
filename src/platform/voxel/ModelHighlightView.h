#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

// On the scene object the world's model highlight returns: the renderer draws Model
// translucently, cell (0,0,0) at the object's position, turned with the object's rotation.
class ModelHighlightView : public Component {
 public:
  ModelTemplate Model;
  Color HighlightColor{1, 1, 1, 0.5f};
  Vector3d WorldOrigin;  // where the world placed it (world coordinates)
};

}  // namespace Stonemere
