#pragma once

namespace Stonemere {

class BuildingSites;
class Camera;
class DataManager;
class KeyboardMouseController;
class PlayerActions;
class Scene;
class ToolBar;
class UIManager;
class VoxelWorld;
struct PlayHud;

// The pieces of the world scene that the tutorial scene is built from as well.

// The voxel world with its terrain and block types from content, its renderer and the block
// icons of the interface; it keeps no save (the world scene gives it its store).
VoxelWorld& BuildContentWorld(Scene& scene);
// The main camera the world loads its land around, and the interface layer over the world.
struct WorldView {
  Camera& MainCamera;
  UIManager& Screens;
};
WorldView BuildWorldView(Scene& scene, VoxelWorld& world);
// The analytics events the data manager reports: a HUD coin or gem counter tapped.
void ConnectAnalytics(DataManager& data);
// The pickaxe and the held block in the first-person right hand.
void AddHandTools(PlayerActions& player, VoxelWorld& world);
// The tool bar and the inventory ask the player for its block action and its attention.
void ConnectPlayer(PlayerActions& player, KeyboardMouseController& keys, const PlayHud& hud);
// The mouse wheel steps through the slots while the world has the pointer (once the world has
// started its input controller).
void ConnectWheel(KeyboardMouseController& keys, ToolBar& bar);
// The desktop's controller of the world, which the world starts once it has initialised, with
// the wheel stepping through the tool bar's slots.
KeyboardMouseController& BuildKeyboardControls(Scene& scene, VoxelWorld& world, UIManager& screens, ToolBar& bar);
// Laying, filling, finishing and removing buildings, beside the player that owns them.
BuildingSites& BuildBuildingSites(Scene& scene, PlayerActions& player, VoxelWorld& world, DataManager& data);

}  // namespace Stonemere
