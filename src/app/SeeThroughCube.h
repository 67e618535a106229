#pragma once
#include "platform/math/Color.h"

namespace Stonemere {

class GameObject;
class Scene;
class VoxelWorld;

// A one-block, see-through cube of the world's `block` type tinted `tint`, centred on its
// object and hidden until shown: the next-cell marker and the preview's warning plate.
GameObject& BuildSeeThroughCube(Scene& scene, VoxelWorld& world, const char* name, const char* block, Color tint);

}  // namespace Stonemere
