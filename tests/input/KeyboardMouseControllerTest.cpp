/*
 * Drives the keyboard and mouse controller with queued device events and whole engine frames, then
 * checks what a reader component counted during those frames and what state is left after them. An
 * event does nothing when queued; the next step delivers it, so each test queues, steps and then
 * asserts. The first fixture replaces the player and the interface test with plain variables, the
 * second adds a voxel world and a camera for the aiming ray, and the third adds a screen stack for
 * the screen keys. The controller must be initialised first, and the frame after that runs no
 * update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/KeyboardMouseController.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {
namespace {

// Reads the controller in its own Update, as the player does (execution order 0, after it).
class InputReader : public Component {
 public:
  // Must be set before the first step, since the update uses it without a null check.
  InputControllerBase* Input = nullptr;
  int Taps = 0, Holds = 0, Tests = 0, Jumps = 0, Updates = 0;
  // While true, the reader clears the jump flag as soon as it sees it, so the jump count goes up
  // once for each time the controller raises the flag and not once for each frame.
  bool ConsumeJump = true;
  void Update() override {
    ++Updates;
    // The results are added as 0 or 1 per frame, so a tap that stayed up for two frames would
    // count as 2 and fail the tests that expect 1.
    Taps += Input->DoTap();
    Holds += Input->DoHold();
    Tests += Input->ActionTesting;
    if (Input->Jump) {
      ++Jumps;
      if (ConsumeJump) Input->Jump = false;
    }
  }
};

class KeyboardMouseControllerTest : public Testing::EngineTest {
 protected:
  InputSystem input{engine};
  KeyboardMouseController* controller = nullptr;
  InputReader* reader = nullptr;
  // Answers the pointer query for every pointer. The query reads it when called, so a test can
  // flip it between two clicks.
  bool overInterface = false;
  // Stands behind the player's get and set links, so the controller reads and writes this variable
  // directly. It starts as Block, an action the q key leaves alone.
  CurrentAction action = CurrentAction::Block;

  // Stops short of initialising the controller, so that a test can look at the very first frame
  // itself.
  void SetUp() override {
    GameObject& object = Create("Input");
    controller = &object.AddComponent<KeyboardMouseController>();
    reader = &Create("Player").AddComponent<InputReader>();
    reader->Input = controller;
    input.SetPointerOverInterfaceQuery([this](std::int64_t) { return overInterface; });
    controller->Player.GetCurrentAction = [this] { return action; };
    controller->Player.SetCurrentAction = [this](CurrentAction a) { action = a; };
  }
  // Uses up the frame that runs no update, so the next step handles input in full.
  void InitAndSkipFirstFrame() {
    controller->Init();
    Step();
  }
  void Key(const char* key, bool down) { input.QueueKey(key, down); }
  // Runs one frame, with the button down. The release is only queued and arrives with the next
  // step, so in two clicks in a row the first button's release and the second one's press share a
  // frame.
  void Click(const char* button) {
    input.QueueMouseButton(button, true);
    Step();
    input.QueueMouseButton(button, false);
  }
};

TEST_F(KeyboardMouseControllerTest, TheFirstFrameAfterInitRunsNoUpdateButStillClearsFlags) {
  controller->Init();
  EXPECT_TRUE(controller->Initialized);
  EXPECT_TRUE(controller->enabled());
  Key("r", true);
  input.QueueMouseButton("leftButton", true);
  // Callbacks still fire in this frame although the update is skipped: r raises its flag in a
  // callback, while a tap needs the update and is lost.
  Step();
  EXPECT_EQ(reader->Taps, 0) << "the click arrived, but the skipped frame made no tap of it";
  EXPECT_EQ(reader->Tests, 1) << "the callback's flag is seen in its own frame";
  EXPECT_FALSE(controller->ActionTesting) << "and cleared at its end";
  EXPECT_FALSE(controller->LeftMouse);
  Key("r", false);
  Step();
  EXPECT_EQ(reader->Tests, 1) << "seen exactly once";
}

TEST_F(KeyboardMouseControllerTest, ReleasingAMovementKeyBringsTheAxisBackToZero) {
  InitAndSkipFirstFrame();
  Key("w", true);
  Key("a", true);
  Step();
  // w gives +y and a gives -x, and the pair is scaled to length 1: 1 / sqrt(2) = 0.7071 on both
  // axes.
  EXPECT_NEAR(controller->MoveInputAxis.x, -0.7071f, 1e-4f);
  EXPECT_NEAR(controller->MoveInputAxis.y, 0.7071f, 1e-4f);
  EXPECT_TRUE(controller->anyAxisButtonPressed);
  Key("w", false);
  Key("a", false);
  Step();
  EXPECT_EQ(controller->MoveInputAxis, Vector2(0, 0));
  EXPECT_FALSE(controller->anyAxisButtonPressed);
}

TEST_F(KeyboardMouseControllerTest, QOnlySwapsBuildAndHit) {
  InitAndSkipFirstFrame();
  // Pairs of the action before and after one press. The last two map to themselves, so q must not
  // pull the player out of Block or PreviewBuilding.
  const std::pair<CurrentAction, CurrentAction> cases[] = {{CurrentAction::Hit, CurrentAction::Build},
                                                           {CurrentAction::Build, CurrentAction::Hit},
                                                           {CurrentAction::Block, CurrentAction::Block},
                                                           {CurrentAction::PreviewBuilding, CurrentAction::PreviewBuilding}};
  for (const auto& [before, after] : cases) {
    action = before;
    Key("q", true);
    Step();
    // The release gets its own frame, so the next case starts with a fresh press and not a key
    // still held.
    Key("q", false);
    Step();
    EXPECT_EQ(action, after) << int(before);
  }
}

TEST_F(KeyboardMouseControllerTest, AltFreesTheCursorUntilTheNextLeftClickOnTheWorld) {
  InitAndSkipFirstFrame();
  // Locked by hand so that the unlocking by alt shows as a change.
  input.SetCursorLocked(true);
  LogCapture log;
  Key("leftAlt", true);
  Step();
  EXPECT_FALSE(controller->ActiveCursor) << "a one-frame flag, cleared at the end of its frame";
  Key("leftAlt", false);
  Step();
  EXPECT_FALSE(controller->Focused);
  EXPECT_FALSE(input.CursorLocked());

  overInterface = true;
  // Both buttons are tried over the interface, because the left one makes taps and the right one
  // makes holds, and neither may get through.
  Click("leftButton");
  Click("rightButton");
  EXPECT_EQ(reader->Taps, 0) << "a click on the interface is no tap";
  EXPECT_EQ(reader->Holds, 0);
  EXPECT_FALSE(controller->Focused) << "nor does it lock the cursor";
  EXPECT_FALSE(input.CursorLocked());

  // The right button's release is still queued here and arrives in the same frame as the next left
  // press, which must tap all the same.
  overInterface = false;
  Click("leftButton");
  EXPECT_EQ(reader->Taps, 1);
  // One click does both jobs: it is reported as a tap and it takes the cursor back.
  EXPECT_TRUE(controller->Focused);
  EXPECT_TRUE(input.CursorLocked());
  // The capture also covers the click on the interface, so a count of 1 shows that a blocked click
  // logs no tap.
  EXPECT_EQ(log.Count(LogLevel::Info, "Tap"), 1);
  Click("rightButton");
  EXPECT_EQ(reader->Holds, 1);
  Step(3);
  EXPECT_EQ(reader->Taps, 1);
  EXPECT_EQ(reader->Holds, 1) << "taps and holds last one frame";
}

// Placing a building is pointing and clicking: the cursor stays free and the world takes the
// clicks; the view orbits only while the right button is held; leaving locks the look again.
TEST_F(KeyboardMouseControllerTest, WhilePlacingABuildingClicksAimAtTheFreePointerAndOnlyARightDragOrbits) {
  InitAndSkipFirstFrame();
  input.SetCursorLocked(true);
  action = CurrentAction::PreviewBuilding;
  // The controller notices the new action in its own update and frees the cursor without any key
  // or click.
  Step();
  EXPECT_FALSE(input.CursorLocked());
  // Focus and cursor lock part ways here: the controls stay focused although the cursor is free.
  EXPECT_TRUE(controller->Focused);

  input.QueueMouseMotion({300, 200}, {40, 10});
  Step();
  EXPECT_EQ(controller->CurrentRotateDeltaInput, Vector2(0, 0)) << "the way to a spot is no look";
  Click("leftButton");
  EXPECT_EQ(reader->Taps, 1);
  EXPECT_FALSE(input.CursorLocked()) << "a click on the ground keeps the cursor free";
  EXPECT_TRUE(controller->Focused);

  // The button goes down a frame before the motion, so the drag is already under way when the
  // motion of (20, 5) arrives and passes through unchanged.
  input.QueueMouseButton("rightButton", true);
  Step();
  input.QueueMouseMotion({320, 205}, {20, 5});
  Step();
  EXPECT_EQ(controller->CurrentRotateDeltaInput, Vector2(20, 5)) << "a right drag orbits";
  input.QueueMouseButton("rightButton", false);
  Step();
  EXPECT_EQ(reader->Holds, 0) << "nothing is mined while placing";
  input.QueueMouseMotion({330, 205}, {10, 0});
  Step();
  EXPECT_EQ(controller->CurrentRotateDeltaInput, Vector2(0, 0));

  // Leaving the placing action is enough to lock the cursor again; no click is needed, unlike
  // after alt.
  action = CurrentAction::Build;
  Step();
  EXPECT_TRUE(input.CursorLocked()) << "the start or cancel gives the look back";
  EXPECT_TRUE(controller->Focused);
}

TEST_F(KeyboardMouseControllerTest, SpaceWhileFlyingHoldsClimbUntilReleasedAndJumpsOncePerPress) {
  InitAndSkipFirstFrame();
  Key("space", true);
  // Five frames with the key held: climbing is a state that lasts, while the jump flag, once
  // cleared by the reader, is not raised again before a new press.
  Step(5);
  EXPECT_TRUE(controller->FlyUpward);
  EXPECT_EQ(reader->Jumps, 1);
  Key("space", false);
  Step();
  EXPECT_FALSE(controller->FlyUpward);
  Key("space", true);
  Step();
  EXPECT_EQ(reader->Jumps, 2);
  // Letting go of space and pressing shift fall in one frame, so climbing ends as descending
  // begins.
  Key("space", false);
  Key("leftShift", true);
  Step(2);
  EXPECT_TRUE(controller->FlyDown);
  Key("leftShift", false);
  Step();
  EXPECT_FALSE(controller->FlyDown);
}

TEST_F(KeyboardMouseControllerTest, TheLookDeltaIsTheLastMotionAndZeroOnceThePointerStops) {
  InitAndSkipFirstFrame();
  input.QueueMouseMotion({640, 360}, {4, -2});
  input.QueueMouseScroll({0, 2});
  Step();
  EXPECT_EQ(controller->CurrentRotateDeltaInput, Vector2(4, -2));
  EXPECT_EQ(controller->ScreenPosition, Vector2(640, 360));
  EXPECT_EQ(controller->MouseScrollWheel, 2.0f);
  // No motion is queued for this frame, so a delta kept from the last one would show up here as
  // (4, -2).
  Step();
  EXPECT_EQ(controller->CurrentRotateDeltaInput, Vector2(0, 0));
  controller->MouseSensitivity = 0.5f;
  controller->InvertY = true;
  input.QueueMouseMotion({644, 358}, {4, -2});
  Step();
  // Sensitivity halves (4, -2) to (2, -1), and the inversion then flips y to give (2, 1).
  EXPECT_EQ(controller->CurrentRotateDeltaInput, Vector2(2, 1));
}

TEST_F(KeyboardMouseControllerTest, InputSwitchedOffZeroesTheAxesAndNoButtonEverReports) {
  InitAndSkipFirstFrame();
  Key("d", true);
  input.QueueMouseMotion({1, 1}, {5, 5});
  Step();
  // Switches the controller's input off but leaves the component running, unlike SetEnabled, which
  // the next test uses.
  controller->enabled(false);
  input.QueueMouseMotion({2, 2}, {5, 5});
  input.QueueMouseScroll({0, 1});
  Step();
  // Zeroed before the update; the held key reports nothing new, so the axis stays zero.
  EXPECT_EQ(controller->MoveInputAxis, Vector2(0, 0));
  EXPECT_EQ(controller->MouseScrollWheel, 0.0f);
  for (const char* button : {"Jump", "Fire1", "Run", "Thrust", ""}) {
    EXPECT_FALSE(controller->GetButton(button));
    EXPECT_FALSE(controller->GetButtonDown(button));
    EXPECT_FALSE(controller->GetButtonUp(button));
    EXPECT_FALSE(controller->GetButtonClick(button));
  }
}

TEST_F(KeyboardMouseControllerTest, DisablingTheComponentSilencesTheActionSet) {
  InitAndSkipFirstFrame();
  // Disabling the component must reach the key map as well, or the r callback would still raise
  // its flag.
  controller->SetEnabled(false);
  Key("r", true);
  Step();
  EXPECT_EQ(reader->Tests, 0);
  EXPECT_FALSE(controller->GetInputController()->Keymap().enabled());
  controller->SetEnabled(true);
  EXPECT_TRUE(controller->GetInputController()->Keymap().enabled());
  controller->Init();  // again: the handlers are not registered twice
  // r went down while the controls were off, so it is let go first to make the next press a new
  // one.
  Key("r", false);
  Step();
  Key("r", true);
  Step();
  EXPECT_EQ(reader->Tests, 1);
}

}  // namespace
}  // namespace Stonemere

namespace Stonemere {
namespace {

// A stone block straight ahead of a camera that looks along +z.
class TargetingRayTest : public Testing::EngineTest {
 protected:
  InputSystem input{engine};
  // Not a component of the scene, so the fixture itself has to wake it and shut it down.
  std::unique_ptr<VoxelWorld> world = std::make_unique<VoxelWorld>();
  KeyboardMouseController* controller = nullptr;

  void SetUp() override {
    world->Awake();  // the world on its own, as the scene's single instance
    std::string error;
    // Block types are loaded before anything is placed, because the placing below looks Stone up
    // by name. A failed load stops the setup and prints the error.
    ASSERT_TRUE(world->BlockTypes().LoadText(R"({"Blocks": [{"Name": "Stone"}]})", "test blocks", error)) << error;
    // Positions are in world units and a cell takes its lower corner: z 5.5 lies in cell 5. The
    // camera shares x and y 0.5, so the centre of the screen looks straight at the block.
    ASSERT_TRUE(world->VoxelPlace({0.5, 0.5, 5.5}, world->BlockTypes().Find("Stone"), Color32{}));
    GameObject& eye = Create("Main Camera");
    eye.GetTransform().SetPosition({0.5f, 0.5f, 0.0f});
    eye.AddComponent<Camera>();
    controller = &Create("Input").AddComponent<KeyboardMouseController>();
    controller->SetWorld(world.get());
    input.SetScreenSize({1280, 720});
    controller->Init();
    Step();
  }
  // The base teardown goes first, while the world still exists, since the controller was given a
  // raw pointer to it. The pivot is static and would carry one test's shift into the next if it
  // were not reset.
  void TearDown() override {
    EngineTest::TearDown();
    world->OnDestroy();
    FloatingOrigin::SetPivot({});
  }
};

TEST_F(TargetingRayTest, TheRayFollowsThePointerAndReportsTheVoxelItHits) {
  // (640, 360) is the middle of the 1280 x 720 screen. The delta is empty because only the
  // position matters to the ray.
  input.QueueMouseMotion({640, 360}, {});
  Step();
  ASSERT_TRUE(controller->TargetOnBlock);
  EXPECT_EQ(controller->TargetVoxelHitInfo.Cell, (Vector3Int{0, 0, 5}));
  // The face that was hit looks back at the camera, against the ray's +z direction.
  EXPECT_EQ(controller->TargetVoxelHitInfo.Normal, Vector3(0, 0, -1));
  EXPECT_TRUE(world->CurrentVoxelHighlight().Visible);
  EXPECT_EQ(world->CurrentVoxelHighlight().Cell, (Vector3Int{0, 0, 5}));
  input.QueueMouseMotion({10, 10}, {});
  Step();
  EXPECT_FALSE(controller->TargetOnBlock) << "the pointer moved off the block";
  EXPECT_FALSE(controller->TargetVoxelHitInfo.IsHit());
}

TEST_F(TargetingRayTest, APointerThatRestsWhereItWasWhenTheControlsStartedIsAimedAt) {
  // The controls are off while the pointer moves onto the block (a scene change, a cursor
  // locked at the centre), then start with the pointer resting there.
  controller->SetEnabled(false);
  input.QueueMouseMotion({640, 360}, {});
  Step();
  controller->SetEnabled(true);
  Step();
  // No motion arrives after the controls are back on, so the position has to come from where the
  // pointer already is and not from a new event.
  EXPECT_EQ(controller->ScreenPosition, Vector2(640, 360));
  EXPECT_TRUE(controller->TargetOnBlock);
}

TEST_F(TargetingRayTest, TheMarkFollowsTheWorldUnderAStillPointer) {
  // A second block behind the first, in cell z 9, hidden from the ray until the nearer one is
  // gone.
  ASSERT_TRUE(world->VoxelPlace({0.5, 0.5, 9.5}, world->BlockTypes().Find("Stone"), Color32{}));
  input.QueueMouseMotion({640, 360}, {});
  Step();
  ASSERT_EQ(world->CurrentVoxelHighlight().Cell, (Vector3Int{0, 0, 5}));
  world->VoxelDestroy({0.5, 0.5, 5.5});  // mined
  // The pointer has not moved since the first frame, so the mark only changes if the ray is cast
  // again: from cell 5 to 9 after the mining, then to 2 when a nearer block appears.
  Step();
  EXPECT_EQ(world->CurrentVoxelHighlight().Cell, (Vector3Int{0, 0, 9}));
  ASSERT_TRUE(world->VoxelPlace({0.5, 0.5, 2.5}, world->BlockTypes().Find("Stone"), Color32{}));  // placed
  Step();
  EXPECT_EQ(world->CurrentVoxelHighlight().Cell, (Vector3Int{0, 0, 2}));
}

TEST_F(TargetingRayTest, TheRayStartsFromTheCameraInWorldCoordinates) {
  // The scene moved 16 to the right of the world: the camera at scene x 16.5 sees world x 0.5.
  FloatingOrigin::SetPivot({16.0, 0.0, 0.0});
  Camera::Main(engine)->GetTransform().SetPosition({16.5f, 0.5f, 0.0f});
  input.QueueMouseMotion({640, 360}, {});
  Step();
  // The pivot is taken off the camera's position: 16.5 - 16 = 0.5. A ray left in scene coordinates
  // would run along x 16.5 and miss the block.
  EXPECT_TRUE(controller->TargetOnBlock);
  EXPECT_EQ(controller->TargetVoxelHitInfo.Cell, (Vector3Int{0, 0, 5}));
}

}  // namespace
}  // namespace Stonemere

namespace Stonemere {
namespace {

// The screen keys with a screen stack of home, building shop, inventory and settings.
class ScreenKeysTest : public Testing::EngineTest {
 protected:
  InputSystem input{engine};
  KeyboardMouseController* controller = nullptr;
  UIManager* screens = nullptr;
  // In the order of registration, so the index is the screen's number: 0 home, 1 building shop, 2
  // inventory, 3 settings.
  std::vector<UIStack*> registered;

  void SetUp() override {
    screens = &Create("UIManager").AddComponent<UIManager>();
    for (const char* name : {"Home", "BuildingShop", "Inventory", "Settings"}) {
      GameObject& object = Create(name);
      // Switched off first, so no screen is showing before the manager brings one up.
      object.SetActive(false);
      registered.push_back(&object.AddComponent<UIStack>());
      screens->_prefabUIStack.push_back(registered.back());
    }
    screens->InitUI();
    controller = &Create("Input").AddComponent<KeyboardMouseController>();
    // Any screen on top other than number 0 counts as covering the play view; with home on top, or
    // nothing at all, the cursor may stay locked.
    controller->ScreenOverHud = [this] { return screens->Top() && screens->Top()->ID() != 0; };
    controller->_buildingShop = screens->PushLink(registered[1]);
    controller->_inventoryManager = screens->PushLink(registered[2]);
    controller->_settingPanel = screens->PushLink(registered[3]);
    controller->Init();
    RunFor(2.1);  // the home screen comes up after start
  }
  void Press(const char* key) {
    input.QueueKey(key, true);
    Step();
    input.QueueKey(key, false);
    Step();
  }
};

TEST_F(ScreenKeysTest, BIAndEscapeOpenTheirScreensAndFreeTheCursor) {
  ASSERT_EQ(screens->Top(), registered[0]);
  input.SetCursorLocked(true);
  Step();
  EXPECT_TRUE(input.CursorLocked()) << "the play HUD keeps the cursor";
  const std::pair<const char*, int> cases[] = {{"b", 1}, {"i", 2}, {"escape", 3}};
  for (const auto& [key, screen] : cases) {
    // Going home does not lock the cursor, so each case needs the click that follows. Without it
    // the later check for a free cursor would pass even if the key did nothing.
    screens->GoHome();
    Step();
    input.QueueMouseButton("leftButton", true);  // a click on the world takes the cursor
    Step();
    input.QueueMouseButton("leftButton", false);
    ASSERT_TRUE(input.CursorLocked());
    Press(key);
    EXPECT_EQ(screens->Top(), registered[std::size_t(screen)]) << key;
    EXPECT_FALSE(input.CursorLocked()) << key;
    EXPECT_FALSE(controller->Focused) << key;
  }
  screens->GoHome();
  Step(3);
  EXPECT_FALSE(input.CursorLocked()) << "free until the next click on the world";
}

}  // namespace
}  // namespace Stonemere

namespace Stonemere {
namespace {

TEST_F(KeyboardMouseControllerTest, PageUpAndPageDownStepTheLayerViewOncePerPress) {
  InitAndSkipFirstFrame();
  std::vector<int> steps;
  // Records the direction of every call, so an extra step from a held key would lengthen the list.
  controller->Player.StepLayerView = [&](int direction) { steps.push_back(direction); };
  Key("pageUp", true);
  Step(3);  // held: one step
  Key("pageUp", false);
  Step();
  Key("pageDown", true);
  Step();
  Key("pageDown", false);
  Step();
  Key("pageUp", true);
  Step();
  EXPECT_EQ(steps, (std::vector<int>{1, -1, 1}));
}

}  // namespace
}  // namespace Stonemere
