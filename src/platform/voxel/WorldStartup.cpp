#include "platform/voxel/WorldStartup.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/voxel/WorldInputBase.h"
#include "platform/voxel/WorldUIBase.h"

namespace Stonemere {

void WorldStartup::Progress(bool startAreaLoaded, float progress) {
  if (_world.initialized) return;
  if (startAreaLoaded)
    Finish();
  else if (_world.UI)
    _world.UI->ToggleInitializationPanel(true, "Generating world", progress);
}

void WorldStartup::Finish() {
  _world.initialized = true;
  Activate(_world.isMobilePlatform);
  if (WorldUIBase* ui = _world.UI) {
    // Until the chunk the character stands in is drawn the view shows only sky: the panel
    // stays over it till then.
    _panelHeldSince = Time::UnscaledTimeSinceStart();
    _holdingPanel = _world.CharacterController() != nullptr;
    if (!_holdingPanel) ui->ToggleInitializationPanel(false, "", 1.0f);
    ui->InitUI();
  }
  _world.OnInitialized.Invoke();
}

void WorldStartup::Activate(bool mobile) {
  _input = mobile ? _world.MobileInputController : _world.PcInputController;
  WorldInputBase* other = mobile ? _world.PcInputController : _world.MobileInputController;
  if (other && other != _input && other->IsAttached()) other->GetGameObject().SetActive(false);
  if (!_input) return;
  if (_input->IsAttached()) _input->GetGameObject().SetActive(true);
  _input->SetEnabled(true);
  WorldInputBase*& done = _initialized[mobile ? 1 : 0];
  if (done == _input) return;
  done = _input;
  _input->Init();
}

void WorldStartup::SwitchInput(bool mobile) {
  if (_world.isMobilePlatform == mobile) return;
  _world.isMobilePlatform = mobile;
  if (!_world.initialized) return;
  Activate(mobile);
  _world.InputChanged.Invoke();
}

void WorldStartup::Update() {
  if (!_holdingPanel) return;
  // The character's own wait gives up after about four seconds; so does the panel.
  constexpr double MostHeld = 4.5;
  const Component* character = _world.CharacterController();
  const bool gone = !character || character->IsDestroyed();
  if (!gone && Time::UnscaledTimeSinceStart() - _panelHeldSince < MostHeld) {
    // The character's own chunk is often plain air, drawn at once: the ground under it counts.
    const Vector3d at = _world.AnchorPosition();
    const Vector3d ground{at.x, std::min(at.y, double(_world.GetTerrainHeight(at, false)) - 0.5), at.z};
    if (!_world.ChunkIsRendered(VoxelWorld::ChunkCoordOf(at)) ||
        !_world.ChunkIsRendered(VoxelWorld::ChunkCoordOf(ground)))
      return;
  }
  _holdingPanel = false;
  if (_world.UI) _world.UI->ToggleInitializationPanel(false, "", 1.0f);
}

}  // namespace Stonemere
