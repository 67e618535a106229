#pragma once

namespace Stonemere {

class VoxelWorld;
class WorldInputBase;

// The world's start: while the chunks around the start point stream in, the interface shows
// the loading panel with the progress; once they are in, the input controller that suits the
// platform is activated, the interface set up and the world's OnInitialized told. The panel
// stays up until the ground under the character is drawn. It works on the world's own hooks.
class WorldStartup {
 public:
  explicit WorldStartup(VoxelWorld& world) : _world(world) {}
  WorldStartup(const WorldStartup&) = delete;

  // A streaming search found this share of the start area loaded.
  void Progress(bool startAreaLoaded, float progress);
  // Each streaming step: takes the panel down once the character's ground is drawn.
  void Update();
  WorldInputBase* Input() const { return _input; }
  bool HoldingPanel() const { return _holdingPanel; }
  // Makes the controller for `mobile` the world's input (a hybrid device picked up or put down
  // its keyboard); before the world has started it only sets the platform flag.
  void SwitchInput(bool mobile);

 private:
  void Finish();
  void Activate(bool mobile);

  VoxelWorld& _world;
  WorldInputBase* _input = nullptr;
  bool _holdingPanel = false;  // the loading panel waits for the character's chunk to be drawn
  double _panelHeldSince = 0.0;
  WorldInputBase* _initialized[2] = {nullptr, nullptr};  // each controller's Init runs once
};

}  // namespace Stonemere
