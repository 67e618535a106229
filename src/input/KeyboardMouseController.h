#pragma once
#include "input/InputControllerBase.h"

namespace Stonemere {

// The desktop controller: keys and mouse buttons of the action set drive the input state, and
// every frame the targeting ray follows the mouse pointer. A left click on the world is a tap,
// a right click a hold (mine); clicks on interface elements stay with the interface.
class KeyboardMouseController : public InputControllerBase {
 public:
  Vector2 MouseInputDelta;  // last "Camera Mouse" value
  bool RightMouse = false;  // one-frame: right button went down
  bool LeftMouse = false;   // one-frame: left button went down

  // Desktop look settings (from the data folder's controls.json at the first Init): pixels of
  // mouse motion times the sensitivity give the look delta.
  float MouseSensitivity = 1.0f;
  bool InvertY = false;


  void Init() override;
  void UpdateInputState() override;
  void LatedUpdateInputState() override;
  void SetProgressBuilding(int amount, int total) override;
  void DeactiveProgressBuilding() override;

 private:
  void RegisterHandlers();
  // True releases the cursor and keeps taps and holds off the world; false locks and focuses.
  void SetInteracting(bool interacting);
  void SwapBuildAndHit();
  // Placing a building is pointing and clicking: while the preview is up the cursor stays free,
  // a click on the ground re-anchors the copy without taking the cursor, holding the right
  // button orbits the view (a free pointer on its way to the preview bar is not a look), and
  // nothing is mined. Leaving the preview locks the cursor for the look again.
  bool PlacingBuilding() const;
  void FollowPlacing(bool placing);
  // A mouse button's press, from going down to the end of the frame it is released in.
  struct ButtonPress {
    bool Down = false;           // between going down and the end of its release frame
    bool OverInterface = false;  // it went down over an interface element
    bool Released = false;
  };
  void NotePress(ButtonPress& press) const;
  // The layer keys step the layer view once per press.
  void StepLayerViewOnPress();

  bool _screenOverHud = false;
  bool _placing = false;
  bool _layerKeyDown[2] = {false, false};  // PageUp, PageDown held last frame
  ButtonPress _leftPress, _rightPress;
};

}  // namespace Stonemere
