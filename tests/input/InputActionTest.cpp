/*
 * Feeds key, mouse, touch and gamepad events into an input system and checks what the game's
 * actions report. Events are queued first and take effect in ProcessEvents, where one call stands
 * for one frame; changed controls then drive the actions bound to them, which call their handlers.
 * PhaseLog writes those calls down as text, so a test compares both their order and their values.
 * Later tests cover lookups by name, the lifetime of the input system against its engine, value
 * processors and the errors for bad descriptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputController.h"
#include "input/SimpleController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputActionReader.h"
#include "platform/input/InputSystem.h"

namespace Stonemere {
namespace {

// Records every phase an action reports, with its value.
struct PhaseLog {
  std::vector<std::string> Entries;
  // The handlers keep a pointer to this log, so it must stay in place for as long as the action
  // can still report.
  void Watch(InputAction& action) {
    auto record = [this](const InputAction::CallbackContext& c) {
      const char* phase = c.Started() ? "started" : c.Performed() ? "performed" : "canceled";
      // Buttons are read as a vector too, which puts their value in x: pressed shows as
      // (1.00,0.00) and released as (0.00,0.00).
      const Vector2 v = c.ReadValue<Vector2>();
      Entries.push_back(c.Action->Name() + " " + phase + " " + Format(v));
    };
    action.Started.Add(record);
    action.Performed.Add(record);
    action.Canceled.Add(record);
  }
  static std::string Format(Vector2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f,%.2f)", v.x, v.y);
    return text;
  }
  // Empties the log as it hands it over, so that each check sees only what came after the one
  // before.
  std::vector<std::string> Take() { return std::exchange(Entries, {}); }
};

class InputActionTest : public ::testing::Test {
 protected:
  // Declared before the controls built on it, because members are destroyed in reverse order and
  // the controls must go first.
  InputSystem input;
  PhaseLog log;  // outlives the controls: disabling them at the end still reports cancels
  InputController controls{input};
  void SetUp() override { controls.Enable(); }
  // One call is one whole frame. Tests that need several events in the same frame queue them
  // directly instead.
  void Key(const char* key, bool down) {
    input.QueueKey(key, down);
    input.ProcessEvents();
  }
};

TEST_F(InputActionTest, ButtonReportsPressOnceAndReleaseAsCanceledAndBIsBoundTwice) {
  log.Watch(controls.Keymap().KeyBuild());
  log.Watch(controls.Keymap().OpenBuildingShop());
  log.Watch(controls.Keymap().AnyKey());
  Key("b", true);
  // Each action reports started and performed before the next action has its turn.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{
                            "KeyBuild started (1.00,0.00)", "KeyBuild performed (1.00,0.00)",
                            "Open Building Shop started (1.00,0.00)", "Open Building Shop performed (1.00,0.00)",
                            "AnyKey started (1.00,0.00)", "AnyKey performed (1.00,0.00)"}));
  Key("b", true);  // a second down without an up (key repeat) reports nothing
  EXPECT_TRUE(log.Take().empty());
  Key("b", false);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"KeyBuild canceled (0.00,0.00)",
                                                  "Open Building Shop canceled (0.00,0.00)",
                                                  "AnyKey canceled (0.00,0.00)"}));
}

TEST_F(InputActionTest, APressAndReleaseInOneFrameAreSeenInTwoFrames) {
  log.Watch(controls.Keymap().KeyBuild());
  Touchscreen& touch = input.GetTouchscreen();
  // Processing stops before an event that would undo a press made in the same frame, and what is
  // queued behind it waits as well. The first call therefore takes the key down, the second the
  // key up and the finger down, and the third the finger up.
  input.QueueKey("b", true);
  input.QueueKey("b", false);
  input.QueueFingerDown(7, {10, 10});
  input.QueueFingerUp(7, {10, 10});
  input.ProcessEvents();
  EXPECT_TRUE(controls.Keymap().KeyBuild().IsPressed()) << "the frame sees the key held";
  EXPECT_TRUE(input.HasQueuedEvents());
  input.ProcessEvents();
  EXPECT_FALSE(controls.Keymap().KeyBuild().IsPressed());
  EXPECT_EQ(touch.ActiveFingers().size(), 1u) << "the finger that came after the release is down for a frame";
  input.ProcessEvents();
  EXPECT_TRUE(touch.ActiveFingers().empty());
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"KeyBuild started (1.00,0.00)", "KeyBuild performed (1.00,0.00)",
                                                  "KeyBuild canceled (0.00,0.00)"}));
}

TEST_F(InputActionTest, EitherShiftOrAltDrivesTheCombinedKey) {
  log.Watch(controls.Keymap().FlyDown());
  Key("rightShift", true);
  Key("leftShift", true);
  Key("rightShift", false);
  // The right key starts the action, the left one changes nothing, and letting go of the right
  // leaves the left holding it. Only the last release cancels.
  EXPECT_EQ(log.Take().size(), 2u) << "started and performed once while either is held";
  Key("leftShift", false);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"FlyDown canceled (0.00,0.00)"}));
  log.Watch(controls.Keymap().ActiveCursor());
  Key("rightAlt", true);
  EXPECT_TRUE(controls.Keymap().ActiveCursor().IsPressed());
}

TEST_F(InputActionTest, DigitsAndLettersReachTheActionsTheTablesGive) {
  struct Case {
    const char* Key;
    InputAction& Action;
  };
  const std::vector<Case> cases = {{"5", controls.Keymap().BoxThree()},
                                   {"3", controls.Keymap().ActionToolSaveModel()},
                                   {"4", controls.ForTesting().ActionLoadModel()},
                                   {"r", controls.ForTesting().ActionTesting()},
                                   {"f5", controls.Keymap().SaveGame()},
                                   {"escape", controls.Keymap().Setting()},
                                   {"q", controls.Keymap().ModeBuildOrHit()}};
  for (const Case& c : cases) {
    int performed = 0;
    const auto id = c.Action.Performed.Add([&](const InputAction::CallbackContext&) { ++performed; });
    // Press and release go in separate frames, and performed must count the press alone.
    Key(c.Key, true);
    Key(c.Key, false);
    EXPECT_EQ(performed, 1) << c.Key;
    // The handler refers to this round's counter, so it has to be removed before the counter goes
    // out of scope.
    c.Action.Performed.Remove(id);
  }
}

TEST_F(InputActionTest, MoveReportsEveryChangeIncludingTheReturnToZero) {
  log.Watch(controls.Movement().Move());
  Key("w", true);
  Key("d", true);
  Key("w", false);
  Key("d", false);
  // Two keys together are scaled to length one, so (1, 1) becomes (0.71, 0.71). Unlike a button,
  // this action reports the return to zero as performed and not as canceled.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"Move performed (0.00,1.00)", "Move performed (0.71,0.71)",
                                                  "Move performed (1.00,0.00)", "Move performed (0.00,0.00)"}));
  Key("a", true);
  Key("d", true);  // opposite keys cancel out
  EXPECT_EQ(controls.Movement().Move().ReadValue<Vector2>(), Vector2(0, 0));
  Key("a", false);
  Key("d", false);
  // Throws away what the opposite keys reported, leaving the stick's entry alone for the next
  // check.
  log.Take();
  // Both gamepad sticks drive it too.
  input.QueueGamepadControl("rightStick", {0.0f, -0.5f});
  input.ProcessEvents();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"Move performed (0.00,-0.50)"}));
}

TEST_F(InputActionTest, DeltasAddUpOverAFrameAndFallToZeroInTheNextStillFrame) {
  log.Watch(controls.Movement().CameraMouse());
  input.QueueMouseMotion({10, 10}, {3, -1});
  input.QueueMouseMotion({12, 10}, {2, 0});
  input.ProcessEvents();
  EXPECT_EQ(controls.Movement().CameraMouse().ReadValue<Vector2>(), Vector2(5, -1));
  input.ProcessEvents();
  // The sum within the frame is reported after each motion: (3, -1), then 3 + 2 and -1 + 0 give
  // (5, -1). The second call has no motion and reports the fall to zero once.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"Camera Mouse performed (3.00,-1.00)",
                                                  "Camera Mouse performed (5.00,-1.00)",
                                                  "Camera Mouse performed (0.00,0.00)"}));
  input.ProcessEvents();
  EXPECT_TRUE(log.Take().empty()) << "no change, no report";
}

TEST_F(InputActionTest, FingersTakeTheLowestFreeSlot) {
  Touchscreen& touch = input.GetTouchscreen();
  std::vector<std::string> events;
  touch.OnFingerDown.Add([&](const Finger& f) { events.push_back("down " + std::to_string(f.Index)); });
  touch.OnFingerUp.Add([&](const Finger& f) { events.push_back("up " + std::to_string(f.Index)); });
  touch.OnFingerMove.Add([&](const Finger& f) { events.push_back("move " + std::to_string(f.Index)); });
  log.Watch(controls.Movement().TouchPressZero());
  log.Watch(controls.Movement().TouchPressOne());
  Vector2 positionAtPress;
  // The position is read inside the handler, which shows that it is updated before the press is
  // reported and not just by the end of the frame.
  controls.Movement().TouchPressZero().Started.Add(
      [&](const InputAction::CallbackContext&) { positionAtPress = controls.Movement().TouchPositionZero().ReadValue<Vector2>(); });

  input.QueueFingerDown(501, {100, 200});
  input.QueueFingerDown(502, {300, 200});
  input.ProcessEvents();
  EXPECT_EQ(positionAtPress, Vector2(100, 200)) << "the position is current when the press starts";
  // Finger 501 frees slot 0 and 503 takes it within the same call, while 502 keeps slot 1. The
  // slot's press action therefore reports canceled and started again in one frame, unlike a press
  // followed by its release, which is split over two.
  input.QueueFingerUp(501, {100, 200});
  input.QueueFingerDown(503, {50, 60});  // takes slot 0 again
  input.QueueFingerMove(502, {310, 190});
  input.ProcessEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"down 0", "down 1", "up 0", "down 0", "move 1"}));
  EXPECT_EQ(log.Take(), (std::vector<std::string>{
                            "Touch Press Zero started (1.00,0.00)", "Touch Press Zero performed (1.00,0.00)",
                            "Touch Press One started (1.00,0.00)", "Touch Press One performed (1.00,0.00)",
                            "Touch Press Zero canceled (0.00,0.00)", "Touch Press Zero started (1.00,0.00)",
                            "Touch Press Zero performed (1.00,0.00)"}));
  ASSERT_EQ(touch.ActiveFingers().size(), 2u);
  EXPECT_EQ(touch.ActiveFingers()[0].ScreenPosition, Vector2(50, 60));
  // The start position stays where the finger came down, although the finger has moved to (310,
  // 190) since.
  EXPECT_EQ(touch.ActiveFingers()[1].StartScreenPosition, Vector2(300, 200));
  // The camera value for slot 1 is the finger's movement in this frame: 310 - 300 = 10 and 190 -
  // 200 = -10.
  EXPECT_EQ(controls.Movement().CameraOne().ReadValue<Vector2>(), Vector2(10, -10));
  EXPECT_EQ(controls.Movement().TouchPositionZero().ReadValue<Vector2>(), Vector2(50, 60));
  input.ProcessEvents();
  EXPECT_EQ(controls.Movement().CameraOne().ReadValue<Vector2>(), Vector2(0, 0)) << "a finger held still gives zero";
}

TEST_F(InputActionTest, ADisabledMapIsSilentAndCancelsWhatWasHeld) {
  log.Watch(controls.Keymap().KeyJump());
  Key("space", true);
  log.Take();
  controls.Keymap().Disable();
  EXPECT_FALSE(controls.Keymap().enabled());
  // Switching the map off ends the held press at once, without waiting for the key to come up.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"KeyJump canceled (0.00,0.00)"}));
  Key("space", false);
  Key("space", true);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_TRUE(controls.Movement().enabled()) << "other maps stay on";
}

TEST_F(InputActionTest, AHandlerMayDisableTheMapWhileTheKeyIsBeingReported) {
  int shopOpened = 0;
  // Both actions are bound to the same key and KeyBuild has the earlier turn. Its handler changes
  // the map while the key is still being handed round, so whether an action is enabled must be
  // looked at again before each turn.
  controls.Keymap().KeyBuild().Performed.Add([&](const InputAction::CallbackContext&) { controls.Keymap().Disable(); });
  controls.Keymap().OpenBuildingShop().Performed.Add([&](const InputAction::CallbackContext&) { ++shopOpened; });
  Key("b", true);
  EXPECT_EQ(shopOpened, 0) << "switched off before its turn";
  EXPECT_FALSE(controls.Keymap().enabled());
  // The release falls while the map is off. Enabling it again and pressing anew runs the same
  // handler, which is still attached.
  Key("b", false);
  controls.Keymap().Enable();
  Key("b", true);
  EXPECT_EQ(shopOpened, 0) << "the first handler switched the map off again before the shop's turn";
}

TEST_F(InputActionTest, SetCallbacksSwapsTheWholeInterface) {
  struct Recorder : InputController::IMouseActions {
    int Left = 0, Right = 0;
    // The phase test adds 1 for performed and 0 for started and canceled, so a full press and
    // release counts once.
    void OnRight(const InputAction::CallbackContext& c) override { Right += c.Performed(); }
    void OnLeft(const InputAction::CallbackContext& c) override { Left += c.Performed(); }
  } first, second;
  controls.Mouse().SetCallbacks(&first);
  input.QueueMouseButton("leftButton", true);
  input.ProcessEvents();
  // The swap happens while the left button is down, so its release goes to the new receiver, where
  // it adds nothing because it is not a performed phase.
  controls.Mouse().SetCallbacks(&second);
  input.QueueMouseButton("leftButton", false);
  input.QueueMouseButton("rightButton", true);
  input.ProcessEvents();
  // A null receiver detaches the last one without putting another in its place; the second press
  // of the right button must leave second.Right at 1.
  controls.Mouse().SetCallbacks(nullptr);
  input.QueueMouseButton("rightButton", false);
  input.QueueMouseButton("rightButton", true);
  input.ProcessEvents();
  EXPECT_EQ(first.Left, 1);
  EXPECT_EQ(first.Right, 0);
  EXPECT_EQ(second.Right, 1);
}

TEST_F(InputActionTest, LookupsByNameFailLoudly) {
  EXPECT_THROW(controls.asset->FindAction("Keymap/NoSuchAction", true), std::out_of_range);
  EXPECT_THROW(controls.asset->FindActionMap("NoSuchMap", true), std::out_of_range);
  // Without the second argument a missing name gives null instead of an exception, so callers of
  // this form have to check the result.
  EXPECT_EQ(controls.FindAction("NoSuchAction"), nullptr);
  // The lower-case path finds "Move" in the movement map, so letter case does not matter in
  // lookups.
  EXPECT_EQ(controls.FindAction("movement/move"), &controls.Movement().Move().Map().GetAction("Move"));
  EXPECT_EQ(controls.asset->Maps().size(), 4u);
  EXPECT_TRUE(controls.controlSchemes().empty());
  for (const InputBinding& b : controls.bindings()) EXPECT_TRUE(b.Groups.empty()) << b.Path;
  SimpleController simple{input};
  EXPECT_EQ(simple.Movement().Get().Actions().size(), 1u);
  EXPECT_EQ(simple.Movement().Move().Bindings().size(), 5u) << "the composite and its four parts";
}

TEST(InputControllerTest, EveryBindingOfTheGamesControlsFindsItsControl) {
  InputSystem input;
  // Capturing begins before the controls are made, so complaints from building them are caught as
  // well as those from enabling them.
  LogCapture log;
  InputController controls{input};
  controls.Enable();
  // The text after the check is built only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
  for (InputAction* action : controls.Actions()) {
    EXPECT_FALSE(action->Controls().empty()) << action->Name();
    EXPECT_FALSE(action->InitialStateCheck()) << action->Name();
  }
  EXPECT_EQ(controls.Movement().Move().Controls().size(), 6u) << "W A S D and both sticks";
}

TEST(InputSystemTest, AnEnginesInputSystemLeavesItCleanlyBeforeOrAfterIt) {
  // Starts as a system without an engine, and is later replaced by one that belongs to the engine
  // below and lives longer than it.
  auto outliving = std::make_unique<InputSystem>();
  {
    Engine engine(std::make_unique<ManualClock>());
    {
      // The inner block ends first, so here the controls go before the input system and the input
      // system before the engine.
      InputSystem input{engine};
      EXPECT_EQ(engine.GetInput(), &input);
      InputController controls{input};
      controls.Enable();
      EXPECT_TRUE(controls.Keymap().enabled()) << "the actions enable on the system they were given";
    }
    // The system that went must have taken itself out of the engine, or the frame run next would
    // use a dangling pointer.
    EXPECT_EQ(engine.GetInput(), nullptr);
    engine.RunFrame();  // the input stage of the system that went is not run
    outliving = std::make_unique<InputSystem>(engine);
  }
  outliving.reset();  // after its engine: it must not reach into the engine that went
}

TEST(InputSystemTest, ActionsWithoutAnInputSystemStayDisabled) {
  // The description is read on its own, with no input system attached, so Enable has nothing to
  // enable on and the action stays off without an exception.
  const auto asset = InputActionReader::Read(InputController::Description(), "InputController");
  InputAction* jump = asset->FindAction("Keymap/KeyJump", true);
  jump->Enable();
  EXPECT_FALSE(jump->Enabled());
}

TEST(InputProcessorTest, ScaleVector2KeepsFactorOneUnlessGiven) {
  struct Case {
    const char* Text;
    Vector2 In, Out;
  };
  // Factors left out count as 1, so the bare name changes nothing, while x=2,y=0.5 turns (2, -3)
  // into (4, -1.5). With only invertX switched off, y is still inverted and -3 becomes 3.
  for (const Case& c : std::vector<Case>{{"ScaleVector2", {2, -3}, {2, -3}},
                                         {"ScaleVector2(x=2,y=0.5)", {2, -3}, {4, -1.5f}},
                                         {"InvertVector2(invertX=false)", {2, -3}, {2, 3}},
                                         {"Scale(factor=3)", {1, 1}, {3, 3}}}) {
    InputProcessor p;
    std::string error;
    ASSERT_TRUE(InputProcessor::Parse(c.Text, p, error)) << error;
    EXPECT_EQ(p.Apply(c.In), c.Out) << c.Text;
  }
}

TEST(InputActionReaderTest, BadDescriptionsAreRefusedWithTheReason) {
  // Wraps the given text as the action list of a single map "M", so a case spells out just its
  // faulty part; text holding two objects makes two actions.
  const auto action = [](const std::string& inner) {
    return R"({"name": "T", "maps": [{"name": "M", "actions": [)" + inner + "]}]}";
  };
  struct Case {
    std::string Json;
    std::string Message;
  };
  // The number 1e999 is too large for a double and is refused like broken syntax. Names that
  // differ only in case, "A" and "a", count as the same action. An action without a name is
  // reported by its place within the map.
  const std::vector<Case> cases = {
      {"{ not json", "test.inputactions: not valid JSON"},
      {R"({"name": "A", "maps": 1e999})", "test.inputactions: not valid JSON"},
      {"[]", "test.inputactions: expected an object"},
      {action(R"({"name": "A", "type": "Toggle"})"), "unknown action type \"Toggle\""},
      {action(R"({"name": "A", "type": "Button", "processors": ["Squash"]})"), "unknown processor \"Squash\""},
      {action(R"({"name": "A", "type": "Button", "interactions": ["Hold"]})"), "unknown interaction \"Hold\""},
      {action(R"({"name": "A", "type": "Button", "bindings": [{"path": "Keyboard/a"}]})"), "bad control path"},
      {action(R"({"name": "A", "type": "Button", "bindings": [{"composite": "1DAxis"}]})"), "unknown composite"},
      {action(R"({"name": "A", "type": "Button"}, {"name": "a", "type": "Button"})"), "appears twice"},
      {action(R"({"type": "Button"})"), "test.inputactions: maps[\"M\"].actions[].name: is missing"},
  };
  for (const Case& c : cases) {
    try {
      InputActionReader::Read(c.Json, "test.inputactions");
      // Reached only if the reader accepted the text. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "accepted: " << c.Json;
    } catch (const JsonFields::Error& e) {
      const std::string what = e.what();
      // The message must name the source passed to Read as well as the reason, so that a reader of
      // the log can tell which description is at fault.
      EXPECT_NE(what.find("test.inputactions"), std::string::npos) << what;
      EXPECT_NE(what.find(c.Message), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace Stonemere
