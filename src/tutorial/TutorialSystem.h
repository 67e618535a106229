#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Sequence.h"
#include "platform/math/Vector2.h"

namespace Stonemere {

class Button;
class DataManager;
class DualTouchController;
class GameObject;
class HighlightOverlay;
class InputControllerBase;
class InventoryManager;
class Label;
class PlayerActions;
class RectTransform;
class TouchJoystickTutorial;
class VoxelWorld;

// The first-run tutorial: one prompt at a time, each pointing at its target through a hole in a
// dimming overlay, walks a new player through moving, looking, the inventory and the tool bar,
// placing and mining a block, one build step and the building shop; then it grants the starting
// gold and hands over to the world. The same steps run on touch and on keys and mouse; only the
// prompts and a few ways of finishing a step differ, since a desktop player has no joystick.
class TutorialSystem : public Component {
 public:
  enum class Controls { Touch, KeyboardMouse };
  // A step's prompt in each control set.
  struct Prompt {
    const char* Touch;
    const char* Keys;
  };
  static constexpr int RewardGold = 100;
  static constexpr float FirstHighlightDelay = 2.0f;
  static constexpr float StepDelay = 1.0f;
  static constexpr float PickBlockDelay = 0.5f;
  static constexpr float ShopLookDelay = 3.0f;
  static constexpr float ClosingDelay = 3.0f;
  static constexpr float BuildStepDistance = 4.0f;
  static constexpr float PromptRaise = 50.0f;
  static constexpr float FadeStep = 0.05f;
  static constexpr float FadeWait = 0.01f;

  static constexpr Prompt MovePrompt{"Touch and drag the joystick to move!", "Press W A S D to move!"};
  static constexpr Prompt LookPrompt{"Use the right side of the screen to control the camera!",
                                     "Move the mouse to control the camera!"};
  static constexpr Prompt OpenInventoryPrompt{"Tap to open the inventory!", "Press I to open the inventory!"};
  static constexpr Prompt PickBlockPrompt{"Tap the block to select it!", "Click the block to select it!"};
  static constexpr Prompt ToolBarPrompt{"Tap placeholder to active block had select!",
                                        "Click a slot of the bar to put the block in it!"};
  static constexpr Prompt ExitInventoryPrompt{"Tap exit button!", "Click the exit button!"};
  static constexpr Prompt PlacePrompt{"Tap the area you want place block to place a block!",
                                      "Left click where you want to place a block!"};
  static constexpr Prompt HitModePrompt{"Tap the button to switch to remove block mode!",
                                        "Press Q to switch to remove block mode!"};
  static constexpr Prompt MinePrompt{"Tap the block you want remove in range!",
                                     "Right click the block you want to remove in range!"};
  static constexpr Prompt BuildModePrompt{"Tap the button to switch to building model mode!",
                                          "Press Q to switch to building model mode!"};
  static constexpr Prompt BuildPrompt{"Tap the block transparent you want building in range!",
                                      "Left click the transparent block to build it!"};
  static constexpr Prompt OpenShopPrompt{"Tap to open the building shop!", "Press B to open the building shop!"};
  static constexpr Prompt ShopPrompt{"You can select and build whatever construction you want in here!",
                                     "You can select and build whatever construction you want in here!"};
  static constexpr Prompt BackPrompt{"Back to your village!", "Click X to go back to your village!"};
  static constexpr Prompt DonePrompt{"You done tutorial\nTap anywhere to start your village!",
                                     "You done tutorial\nClick anywhere to start your village!"};

  // ---- Scene-authored ----
  HighlightOverlay* _tutorialFadeImage = nullptr;
  Label* _textTutorial = nullptr;
  GameObject* _joystick = nullptr;          // around the joystick area (the movement keys on desktop)
  GameObject* _swipeAndTabBlock = nullptr;  // over the world area: look, place, mine and build
  Button* _inventoryButton = nullptr;
  InventoryManager* _inventoryManager = nullptr;
  Button* _itemInToolBar = nullptr;
  Button* _exitInventory = nullptr;
  Button* _changeModeBuildModel = nullptr;
  Button* _changeModeHit = nullptr;
  GameObject* _handAnimationMove = nullptr;
  GameObject* _backgroundTextTutorial = nullptr;
  GameObject* _handSwipeRight = nullptr;
  Button* _shopBuilding = nullptr;
  Button* _shopBuildingGoBack = nullptr;
  GameObject* _effectGold = nullptr;
  RectTransform* _goldPosition = nullptr;
  Button* _exitTutorial = nullptr;
  Button* _skipTutorial = nullptr;
  int _transBlock = -1;  // block type index of the see-through block laid for the build step
  // What the tutorial works on, handed over by the scene builder.
  InputControllerBase* _input = nullptr;  // the active controller: its look and move input
  PlayerActions* _player = nullptr;
  VoxelWorld* _world = nullptr;
  DataManager* _dataManager = nullptr;
  Controls _controls = Controls::Touch;
  // The softest hole edge of a prompt's fade-in, in interface units.
  float FadeEdgeWidth = 60.0f;

  // The touch controls (none on desktop).
  TouchJoystickTutorial* _touchJoystick = nullptr;
  DualTouchController* _dualTouchController = nullptr;

  // Set by the code: the first inventory entry, for the pick step.
  Button* _itemInInventory = nullptr;

  // A finger moved (the tutorial joystick reports every move; positions from the top left): the
  // first one in the joystick's corner once the first highlight is up finishes the move step.
  void MoveJoystick(Vector2 fingerScreenPosition);
  // Desktop: the key that switches between mining and building was pressed; it presses the mode
  // button the current step points at.
  void ModeKeyPressed() { _modeKeyPressed = true; }

  // The step now running (1 to 13), for the tests and the screenshots.
  int CurrentStep() const { return _step; }
  bool RewardGranted() const { return _rewardGranted; }
  float EdgeSmoothness() const { return _edgeSmoothness; }

  void Awake() override;
  void Update() override;

 private:
  // Waits for a tap on `button` (once) or, on desktop, for `keyDone` to answer true in a frame;
  // the first of the two runs `then`.
  void AwaitTap(Button* button, std::function<bool()> keyDone, std::function<void()> then);
  void Show(const Prompt& prompt);
  void Highlight(GameObject* target, bool fit = true);
  void RemoveHighlight(GameObject* target);
  void AdsGateOff();
  void Track(const char* order, const char* name);
  void FadeIn();
  bool Desktop() const { return _controls == Controls::KeyboardMouse; }
  bool TakeModeKey();
  void EnableJoystick(bool enabled);
  bool InventoryOpen() const;
  bool ShopOpen() const;
  // Desktop: the mode key presses `button` (the one the step points at).
  std::function<bool()> ModeKeyPresses(Button* button);

  void OnWorldInitialized();
  void MoveDone();
  void StartLook();
  void StartOpenInventory();
  void StartPickBlock();
  void StartToolBar();
  void StartExitInventory();
  void StartPlaceBlock();
  void StartHitMode();
  void StartModeSwitch(Button* mode, const Prompt& prompt, const Prompt& then, std::function<void()> next);
  void StartMine();
  void StartBuildMode();
  void StartBuild();
  void StartOpenShop();
  void StartBackFromShop();
  void Complete();
  void GrantReward();
  void LeaveForWorld();

  Sequence ShowFirstHighlight();
  Sequence FinishMove();
  Sequence FinishLook();
  Sequence PickBlockLater();
  Sequence BackFromShopLater();
  Sequence CloseLater();
  Sequence Fade();

  bool _onInitialized = false;
  Event<> _event;
  int _step = 0;
  bool _modeKeyPressed = false;
  bool _rewardGranted = false;
  bool _leaving = false;
  float _edgeSmoothness = 1.0f;
  SequenceHandle _fade{};
  Event<>::Id _placeHandler = 0, _hitHandler = 0, _buildHandler = 0;
};

}  // namespace Stonemere
