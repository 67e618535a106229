#pragma once

namespace Stonemere {

class PlayerActions;
class Scene;
class ToolModel;
class VoxelWorld;
struct BuildingFactory;

// The model capture tool of the world scene with its three corner marks, driven by the
// player's corner, capture and rebuild keys (1, 2, 5; 3, 4, R).
ToolModel& BuildToolModel(Scene& scene, PlayerActions& player, VoxelWorld& world, const BuildingFactory& buildings);

}  // namespace Stonemere
