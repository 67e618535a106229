#pragma once
#include <functional>
#include <string>

#include "input/InputControllerBase.h"
#include "platform/engine/Sequence.h"

namespace Stonemere {

class Button;
class GameObject;
class Label;
class TouchJoystick;

// The phone's controller: the floating joystick walks, a finger off the interface looks around
// and aims (the voxel under it is the target), a short touch on the world taps, a finger held
// on the world while mining mines on, and the HUD's buttons raise flags or ask the player and
// the screens directly. Two touches are followed, touch 0 and touch 1; when both are in use the
// first one looks.
class DualTouchController : public InputControllerBase {
 public:
  // A touch released sooner than this is a tap; one held at least this long while mining is a
  // hold, which swings again whenever a swing ends.
  static constexpr double TapSeconds = 0.2;
  static constexpr int ClickSound = 0;

  // ---- Scene-authored (the builder sets them; unset ones are left out) ----
  Button* _buttonJump = nullptr;
  Button* _buttonBuilding = nullptr;       // switch to filling buildings (one of the mode pair)
  Button* _buttonBuildingModel = nullptr;  // raises ActionBuildModel
  Button* _buttonChangeView = nullptr;
  Button* _buttonBuildingShop = nullptr;
  Button* _buttonHit = nullptr;            // switch to mining (the other of the mode pair)
  Button* _buttonSetting = nullptr;
  Button* _buttonOpenMiniMap = nullptr;
  Button* _buttonCloseMiniMap = nullptr;
  Button* _buttonActiveFly = nullptr;      // start flying (one of the fly pair)
  Button* _buttonDeactiveFly = nullptr;
  GameObject* _joystickFly = nullptr;      // the flying controls, the other of the fly pair
  Label* _debug = nullptr;                 // which touch is in use, rewritten every frame
  TouchJoystick* _touchJoystick = nullptr;
  // Interface sounds and the interstitial some buttons ask for first (the input sits below the
  // sound player and the adverts); unset, no sound plays and the action runs at once.
  std::function<void(int id)> PlayAudio;
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;

  // ---- Touch state ----
  Vector2 _moveInputAxisByKeyboard;  // last "Move" (keys or gamepad)
  Vector2 _deltaInputVectorZero;     // last "Camera Zero" (touch 0 drag, pixels)
  Vector2 _deltaInputVectorOne;      // last "Camera One"
  bool _touchZero = false;           // touch 0 began and waits to be evaluated
  bool _touchOne = false;
  double _startTime = 0.0;           // the latest touch-down of either touch
  bool _toggleZero = false;          // touch 0 looks and aims
  bool _toggleOne = false;

  bool Initialize() override;
  void EnableInputController();
  void DisableInputController();
  void UpdateInputState() override;
  void LatedUpdateInputState() override;
  // Decides whether touch `touchIndex` (0 or 1) looks and aims: it does when it is not on the
  // interface.
  void SetStateTouch(int touchIndex);
  // The end of touch `typeTouch`: a short one of a touch in use taps.
  void ResetAction(int typeTouch);
  // Shows the button of the pair that switches away from `mode` (1 building, 2 mining).
  void HandleMode(int mode);
  void HandleFly(bool isFlying) override;
  void SetProgressBuilding(int amount, int total) override;
  void DeactiveProgressBuilding() override;
  Sequence CountDownShowProgressBuilding();
  // The joystick's deflection each frame; at rest, "Move" stands in.
  void UpdateMoveInputAxis(Vector2 moveInputAxis);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RegisterHandlers();
  void RegisterButtons();
  void ForgetTouches();
  void Click(Button* button, std::function<void()> action);
  void Sound() const;
  void LookWith(Vector2 delta, Vector2 position, const char* debugLine);
  // Pops `shown` and shrinks it away, then grows `next` in its place.
  void SwapPair(GameObject* shown, GameObject* next);
  bool HoldsToMine() const;
  Vector2 TouchPosition(int touchIndex) const;
  bool TouchDown(int touchIndex) const;
};

}  // namespace Stonemere
