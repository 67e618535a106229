#pragma once

namespace Stonemere {

class BuildingPreview;
class BuildingSites;
class PlayerActions;
class Scene;
class UIManager;
class VoxelWorld;

// The placement preview beside the player's building sites: its warning plate, its button bar
// registered on the screen stack, and the player's preview tap. The shop's link is left for the
// shop's builder to set.
BuildingPreview& BuildBuildingPreview(Scene& scene, PlayerActions& player, BuildingSites& sites, UIManager& screens,
                                      VoxelWorld& world);

}  // namespace Stonemere
