#include "app/InputModeSwitch.h"

#include "platform/input/InputSystem.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

void InputModeSwitch::Awake() {
  if (!Input || !World) return;
  // Before the world starts this only picks the controller it will start with.
  World->isMobilePlatform = Input->TouchControls();
  if (ShowHud) ShowHud(Input->TouchControls());
  _modeListener = Input->TouchControlsChanged.Add([this](bool touch) { Apply(touch); });
  World->InputChanged.Add([this] {
    if (InputSwitched) InputSwitched();
  });
}

void InputModeSwitch::Apply(bool touch) {
  World->SwitchInput(touch);
  if (ShowHud) ShowHud(touch);
}

// The input system outlives the scene; the world's event goes with the scene.
void InputModeSwitch::OnDestroy() {
  if (Input && _modeListener) Input->TouchControlsChanged.Remove(_modeListener);
  _modeListener = 0;
}

}  // namespace Stonemere
