#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Stonemere {

class InputSystem;
class VoxelWorld;

// Keeps the world on the controller the input system's touch mode asks for while its scene
// lives: at start, and whenever a finger or a key changes the mode on a device with both.
class InputModeSwitch : public Component {
 public:
  InputSystem* Input = nullptr;
  VoxelWorld* World = nullptr;
  // Shows the HUD of the mode (true: touch); also called once at start.
  std::function<void(bool touch)> ShowHud;
  // The world's new controller is in use: whoever holds the old one takes it.
  std::function<void()> InputSwitched;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply(bool touch);

  Event<bool>::Id _modeListener = 0;
};

}  // namespace Stonemere
