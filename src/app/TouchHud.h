#pragma once

namespace Stonemere {

class AdManager;
class BuildingShop;
class Button;
class DataManager;
class DualTouchController;
class GameObject;
class InputControllerBase;
class InputSystem;
class PlayerManager;
class Scene;
class TouchJoystick;
class UIStackForController;
class VoxelWorld;
struct PlayHud;

// The play screen's touch controls: the floating joystick in the lower-left corner, the jump,
// fly and mode buttons for the right thumb, the camera, map and settings buttons beside the
// shop's, and the controller they drive. Shown while the game plays by touch; a finger on the
// screen of a desktop switches to them and a key back.
struct TouchHud {
  DualTouchController* Controller = nullptr;
  TouchJoystick* Joystick = nullptr;
  GameObject* Controls = nullptr;  // everything of the play screen that is touch-only
  Button* Settings = nullptr;

  // Builds the controls onto the play screen of `hud` and the controller beside the keyboard's;
  // the joystick is the tutorial's, which reports its finger to the tutorial, when asked.
  static TouchHud Build(Scene& scene, const PlayHud& hud, bool tutorialJoystick = false);
  // Gives the controller the links the scene gave the keyboard's, the screens that switch it,
  // and has the world play with whichever the input system's touch mode asks for.
  void Connect(VoxelWorld& world, InputControllerBase& keyboard, PlayerManager& player, const PlayHud& hud,
               BuildingShop& shop, DataManager& data, AdManager* ads) const;
};

}  // namespace Stonemere
