#pragma once

namespace Stonemere {

class BuildingShop;
class DataManager;
class KeyboardMouseController;
class PlayerActions;
class TutorialSystem;
class VoxelWorld;
struct PlayHud;
struct TouchHud;

// What the tutorial draws over the HUD: the dimming overlay with its holes, the prompt on its
// backdrop, the movement area and the world area it points at, the two mode buttons of the play
// screen, the hands, the coin burst, and the skip and exit buttons; with the tutorial system that
// walks the player through the HUD, the inventory, the tool bar and the building shop given.
// `desktop` picks the keys and mouse control set, with mode buttons of its own; the touch set
// points at the joystick and the mode buttons of `touch`.
TutorialSystem& BuildTutorialOverlay(const PlayHud& hud, const TouchHud& touch, BuildingShop& shop, PlayerActions& player,
                                     VoxelWorld& world, DataManager& data, KeyboardMouseController& keys, bool desktop);

}  // namespace Stonemere
