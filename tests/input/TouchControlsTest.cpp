/*
 * Runs the touch controller, its joysticks and its on-screen buttons with simulated fingers and
 * checks the look, tap, walk and fly results after whole frames. The finger helpers send every
 * event twice under one id, to the input queue and to the interface, because a touch that starts
 * on the interface must not reach the world. Joystick tests compare the joystick's own state, the
 * knob on screen and the axis the controller ends up with. Objects are created switched off,
 * linked and only then activated, so that their links are in place when they start.
 */
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "input/DualTouchController.h"
#include "input/Joystick.h"
#include "input/SelectAndHoldButton.h"
#include "input/TouchJoystick.h"
#include "input/TouchJoystickTutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

// The touch controller with its joystick and one button on a 1920 x 1080 screen (canvas points
// and pixels agree but for y), fed fingers through the input layer and the interface alike.
class TouchControlsTest : public Testing::UITest {
 protected:
  // Turns pixel y, counted from the top, into interface y, counted from the bottom: 400 becomes
  // 1080 - 400 = 680.
  static constexpr float Height = 1080.0f;
  static constexpr Vector2 OnWorld{1400.0f, 400.0f};   // pixels, origin top left
  static constexpr Vector2 OnButton{960.0f, 540.0f};
  // Well inside the lower left area where the joystick accepts a finger.
  static constexpr Vector2 InCorner{200.0f, 800.0f};

  InputSystem input{engine};
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Screen");
  Button& button = UIFactory::CreateButton(canvas.GetTransform(), "Button", "button-blue", "B", {0.5f, 0.5f}, {0, 0}, {200, 100});
  DualTouchController* touch = nullptr;
  TouchJoystick* joystick = nullptr;
  RectTransform* picture = nullptr;
  RectTransform* knob = nullptr;
  Label* debug = nullptr;

  void SetUp() override {
    input.SetScreenSize({1920.0f, Height});
    // Looks up the event system on each call and answers false when there is none, so touches then
    // count as being on the world.
    input.SetPointerOverInterfaceQuery([this](std::int64_t pointer) {
      const EventSystem* events = engine.GetEventSystem();
      return events && events->IsPointerOverGameObject(pointer);
    });
    GameObject& object = Create("Touch");
    object.SetActive(false);
    touch = &object.AddComponent<DualTouchController>();
    debug = &UIFactory::CreateLabel(canvas.GetTransform(), "Debug", "", 28);
    touch->_debug = debug;
    joystick = MakeJoystick<TouchJoystick>("Joystick");
    touch->_touchJoystick = joystick;
    object.SetActive(true);
    touch->Init();
    Step(2);
  }
  // Builds the picture, its knob and a separate input object for either kind of joystick. It also
  // points the fixture's picture and knob at the new ones, so after a second call the tests look
  // at the latest joystick. T needs the two link fields set below.
  template <typename T>
  T* MakeJoystick(const char* name) {
    picture = &UIFactory::CreateImage(canvas.GetTransform(), name, "circle", {0, 0}, {230, 420}, {300, 300}).Rect();
    knob = &UIFactory::CreateImage(picture->GetTransform(), "Knob", "circle", {0.5f, 0.5f}, {}, {130, 130}).Rect();
    Joystick& graphic = picture->GetGameObject().AddComponent<Joystick>();
    graphic.Knob = knob;
    GameObject& holder = Create((std::string(name) + " Input").c_str());
    holder.SetActive(false);
    T& made = holder.AddComponent<T>();
    made._joystick = &graphic;
    made._dualTouchController = touch;
    holder.SetActive(true);
    return &made;
  }
  // The id must be the same on both sides, since the query asks the interface about a pointer by
  // its id.
  void Down(std::int64_t id, Vector2 at) {
    input.QueueFingerDown(id, at);
    events().InjectPointerDown(id, {at.x, Height - at.y});
  }
  void Move(std::int64_t id, Vector2 at) {
    input.QueueFingerMove(id, at);
    events().InjectPointerMove(id, {at.x, Height - at.y});
  }
  void Up(std::int64_t id, Vector2 at) {
    input.QueueFingerUp(id, at);
    events().InjectPointerUp(id, {at.x, Height - at.y});
  }
};

// Counts what reaches the world, as the player reads it in its own Update.
class WorldReader : public Component {
 public:
  const InputControllerBase* Input = nullptr;
  int Taps = 0;
  // Counts frames with any look at all, not how far the view turned.
  int LookFrames = 0;
  void Update() override {
    Taps += Input->DoTap();
    LookFrames += Input->CurrentRotateDeltaInput != Vector2{};
  }
};

TEST_F(TouchControlsTest, ATouchOnTheWorldTapsOnlyWhenShortAndOneOnAButtonNeverTapsOrLooks) {
  WorldReader& reader = Create("Reader").AddComponent<WorldReader>();
  reader.Input = touch;
  struct Case {
    const char* Name;
    Vector2 At;
    int FramesHeld;  // at 60 per second
    int Taps;
    bool Looks;
  };
  // At 60 frames per second, 6 frames are 0.1 s and 15 are 0.25 s, so the longest tap lies
  // somewhere between the two.
  const Case cases[] = {
      {"a short touch on the world", OnWorld, 6, 1, true},
      {"a touch held 0.25 s on the world", OnWorld, 15, 0, true},
      {"a short touch on a button", OnButton, 6, 0, false},
      {"a drag that starts on a button", OnButton, 15, 0, false},
  };
  for (const Case& c : cases) {
    reader.Taps = reader.LookFrames = 0;
    Down(7, c.At);
    for (int i = 1; i <= c.FramesHeld; ++i) {
      // The finger slides 4 pixels a frame. The short touch thus travels 24 pixels and must still
      // tap: time decides, not distance.
      Move(7, c.At + Vector2{4.0f * float(i), 0.0f});
      Step();
    }
    Up(7, c.At + Vector2{4.0f * float(c.FramesHeld), 0.0f});
    // A tap is only known once the finger lifts, so the reader needs frames after the release to
    // see it.
    Step(2);
    EXPECT_EQ(reader.Taps, c.Taps) << c.Name;
    EXPECT_EQ(reader.LookFrames > 0, c.Looks) << c.Name;
  }
}

TEST_F(TouchControlsTest, AScreenOpeningUnderALookingFingerLeavesNoTapAndNoLook) {
  WorldReader& reader = Create("Reader").AddComponent<WorldReader>();
  reader.Input = touch;
  Down(1, OnWorld);
  Step();
  Move(1, OnWorld + Vector2{30.0f, 0.0f});
  Step();
  // Makes sure the finger really was looking, or the zero checked further down would prove
  // nothing.
  ASSERT_GT(reader.LookFrames, 0);
  // Another finger's button opened a screen a moment after this finger went down.
  touch->DisableInputController();
  reader.LookFrames = 0;
  Step(5);
  EXPECT_EQ(reader.Taps, 0);
  EXPECT_EQ(reader.LookFrames, 0);
  EXPECT_FALSE(touch->DoHold());
  // The lift is queued just before the controls come back, and the next step sees both. The
  // release of a finger from before the break must not turn into a tap.
  Up(1, OnWorld);
  touch->EnableInputController();
  Step(2);
  EXPECT_EQ(reader.Taps, 0);
}

TEST_F(TouchControlsTest, TheFirstTouchLooksWhenBothAreInUseAndTheDiagnosticLineSaysWhich) {
  EXPECT_EQ(debug->Text, "");
  Down(1, OnWorld);
  Step();
  EXPECT_EQ(debug->Text, "Zero in use!\n");
  Down(2, OnWorld + Vector2{-300.0f, 100.0f});
  Step();
  // The second finger moves 50 pixels to the right while the first stays still, so any look here
  // would come from the wrong finger.
  Move(2, OnWorld + Vector2{-250.0f, 100.0f});
  Step();
  EXPECT_EQ(debug->Text, "Zero in use!\n");
  EXPECT_EQ(touch->CurrentRotateDeltaInput, Vector2{}) << "touch 0 is still and it is the one that looks";
  EXPECT_EQ(touch->ScreenPosition, OnWorld);
  Up(1, OnWorld);
  Step();
  Move(2, OnWorld + Vector2{-200.0f, 80.0f});
  Step();
  EXPECT_EQ(debug->Text, "One in use!\n");
  // The finger went from (-250, 100) to (-200, 80) relative to its base: 50 to the right and 20 up
  // the screen, where pixel y shrinks, hence +20.
  EXPECT_EQ(touch->CurrentRotateDeltaInput, (Vector2{50.0f, 20.0f})) << "y turned up for the look";
  Up(2, OnWorld);
  Step();
  EXPECT_EQ(debug->Text, "");
  EXPECT_EQ(touch->CurrentRotateDeltaInput, Vector2{});
}

TEST_F(TouchControlsTest, AFingerThatTookTheSecondSlotLooksEvenWhenTheFirstLiftsBeforeItIsSeen) {
  Down(1, OnWorld);
  Step();
  // The second finger goes down and the first lifts in one frame: the second keeps slot 1 and
  // is then the only finger on the screen.
  Down(2, OnWorld + Vector2{-300.0f, 0.0f});
  Up(1, OnWorld);
  Step();
  Move(2, OnWorld + Vector2{-260.0f, 0.0f});
  Step();
  EXPECT_EQ(debug->Text, "One in use!\n");
  // Measured from where the second finger went down: -260 - (-300) = 40.
  EXPECT_EQ(touch->CurrentRotateDeltaInput, (Vector2{40.0f, 0.0f}));
}

TEST_F(TouchControlsTest, TheJoystickTakesAFingerInItsCornerOnlyAndFollowsItWithinItsReach) {
  struct Case {
    const char* Name;
    Vector2 At;
    bool Grabs;
  };
  // The corner reaches from the left edge to 1920 / 3.5, about 548.6, and from the bottom up to
  // 1080 - 432 = 648. Points exactly on either line still count as inside.
  const float edgeX = 1920.0f / 3.5f, edgeY = Height - Height / 2.5f;
  const Case cases[] = {
      {"on the corner's right edge", {edgeX, 900.0f}, true},
      {"a pixel right of it", {edgeX + 1.0f, 900.0f}, false},
      {"on its top edge", {200.0f, edgeY}, true},
      {"a pixel above it", {200.0f, edgeY - 1.0f}, false},
  };
  for (const Case& c : cases) {
    Down(5, c.At);
    Step();
    EXPECT_EQ(joystick->MovementFinger().has_value(), c.Grabs) << c.Name;
    // The finger lifts before the next case, or the joystick would still be held and the check
    // would say nothing about the new point.
    Up(5, c.At);
    Step();
  }
  // Kept because the picture may leave its place while a finger holds it and has to return when
  // the finger lifts.
  const Vector2 rest = picture->AnchoredPosition;
  Down(5, InCorner);
  Step();
  EXPECT_EQ(picture->SizeDelta, joystick->_joystickSize);
  Down(6, InCorner + Vector2{50.0f, 20.0f});  // a second finger in the corner is not the joystick's
  Move(5, InCorner + Vector2{400.0f, 0.0f});
  Step();
  // This is the finger's slot on the screen, not the id 5 it was sent with.
  EXPECT_EQ(joystick->MovementFinger()->Index, 0);
  // 400 pixels is far past the reach of 150, so the amount is cut to length 1 and the knob stops
  // at 150.
  EXPECT_NEAR(joystick->MovementAmount().Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(knob->AnchoredPosition.x, 150.0f, 1e-3f) << "the knob stops at half the joystick's width";
  EXPECT_NEAR(touch->MoveInputAxis.x, 1.0f, 1e-5f);
  Move(6, InCorner + Vector2{200.0f, -200.0f});
  Step();
  EXPECT_NEAR(joystick->MovementAmount().x, 1.0f, 1e-5f) << "the other finger moves nothing";
  Up(5, InCorner + Vector2{400.0f, 0.0f});
  Step();
  EXPECT_EQ(joystick->MovementAmount(), Vector2{});
  EXPECT_EQ(touch->MoveInputAxis, Vector2{}) << "at rest the frame its finger lifts";
  EXPECT_EQ(knob->AnchoredPosition, Vector2{});
  EXPECT_EQ(picture->AnchoredPosition, rest);
}

TEST_F(TouchControlsTest, WithTheJoystickAtRestTheMoveKeysWalkAndADeflectedJoystickWins) {
  input.QueueKey("w", true);
  Step();
  EXPECT_EQ(touch->MoveInputAxis, (Vector2{0.0f, 1.0f}));
  Down(5, InCorner);
  Step();
  Move(5, InCorner + Vector2{-75.0f, 0.0f});
  Step(2);
  // 75 of the 150 pixels of reach gives -0.5. w is still held, yet y stays 0: the joystick
  // replaces the keys and is not added to them.
  EXPECT_NEAR(touch->MoveInputAxis.x, -0.5f, 1e-5f);
  EXPECT_NEAR(touch->MoveInputAxis.y, 0.0f, 1e-5f);
  // Switched off (the mini-map is up), it still shows the finger but walks nobody.
  joystick->EnableJoystick = false;
  // With w let go, a zero axis can only mean that the joystick itself is being ignored.
  input.QueueKey("w", false);
  Move(5, InCorner + Vector2{0.0f, -75.0f});
  Step(2);
  EXPECT_NEAR(knob->AnchoredPosition.y, 75.0f, 1e-3f);
  EXPECT_EQ(touch->MoveInputAxis, Vector2{});
}

TEST_F(TouchControlsTest, TheTutorialsJoystickFollowsNoFingerWhileOffAndReportsMovesUntilItIsDone) {
  // The first joystick would otherwise compete for the same finger in the same corner.
  joystick->GetGameObject().SetActive(false);
  auto* tutorial = MakeJoystick<TouchJoystickTutorial>("Tutorial Joystick");
  touch->_touchJoystick = tutorial;
  int reported = 0;
  tutorial->_tutorial = [&](const Finger&) { ++reported; };
  Down(5, InCorner);
  Move(5, InCorner + Vector2{60.0f, 0.0f});
  Step();
  EXPECT_FALSE(tutorial->MovementFinger().has_value()) << "off, it takes no finger";
  EXPECT_EQ(knob->AnchoredPosition, Vector2{});
  EXPECT_EQ(reported, 1) << "the tutorial still hears of the move";
  Up(5, InCorner);
  // This joystick starts switched off, which the checks above rely on, and it takes a finger only
  // from here on.
  tutorial->EnableJoystick = true;
  Step();
  Down(5, InCorner);
  Move(5, InCorner + Vector2{60.0f, 0.0f});
  Step();
  // 60 pixels is within reach, so the knob follows the finger exactly.
  EXPECT_NEAR(knob->AnchoredPosition.x, 60.0f, 1e-3f);
  // Switched off with the finger down: the finger keeps it, and its release is ignored.
  tutorial->EnableJoystick = false;
  Up(5, InCorner + Vector2{60.0f, 0.0f});
  Step();
  EXPECT_TRUE(tutorial->MovementFinger().has_value());
  EXPECT_NEAR(knob->AnchoredPosition.x, 60.0f, 1e-3f);
  tutorial->UnregisterEventTutorial();
  const int before = reported;
  Down(8, OnWorld);
  Move(8, OnWorld + Vector2{30.0f, 0.0f});
  Step();
  EXPECT_EQ(reported, before) << "done, the tutorial hears nothing more";
  EXPECT_FALSE(tutorial->ReportsToTutorial());
}

TEST_F(TouchControlsTest, TheModePairAndTheFlyPairShowTheButtonThatSwitchesAway) {
  Button& building = UIFactory::CreateButton(canvas.GetTransform(), "Build", "button-green", "Build");
  Button& hit = UIFactory::CreateButton(canvas.GetTransform(), "Hit", "button-orange", "Mine");
  Button& fly = UIFactory::CreateButton(canvas.GetTransform(), "Fly", "button-blue", "Fly");
  Button& jump = UIFactory::CreateButton(canvas.GetTransform(), "Jump", "button-blue", "Jump");
  GameObject& flying = UIFactory::CreateRect(canvas.GetTransform(), "Flying").GetGameObject();
  touch->_buttonBuilding = &building;
  touch->_buttonHit = &hit;
  touch->_buttonActiveFly = &fly;
  touch->_buttonJump = &jump;
  touch->_joystickFly = &flying;
  flying.SetActive(false);
  // Neither value belongs to a mode of the pair, so both buttons stay as they were created,
  // showing.
  for (int nothing : {0, 3}) {
    touch->HandleMode(nothing);
    // Showing and hiding take a moment, so the checks wait 0.3 s for them to finish.
    RunFor(0.3);
    EXPECT_TRUE(building.GetGameObject().ActiveSelf() && hit.GetGameObject().ActiveSelf()) << nothing;
  }
  touch->HandleMode(1);
  RunFor(0.3);
  EXPECT_FALSE(building.GetGameObject().ActiveSelf());
  EXPECT_TRUE(hit.GetGameObject().ActiveSelf());
  // The button must end at full size and not stay partly scaled.
  EXPECT_EQ(hit.GetGameObject().GetComponent<RectTransform>()->LocalScale, Vector3::One());
  touch->HandleMode(2);
  RunFor(0.3);
  EXPECT_TRUE(building.GetGameObject().ActiveSelf());
  EXPECT_FALSE(hit.GetGameObject().ActiveSelf());
  touch->HandleFly(true);
  EXPECT_FALSE(jump.GetGameObject().ActiveSelf()) << "the jump button goes at once";
  RunFor(0.3);
  EXPECT_FALSE(fly.GetGameObject().ActiveSelf());
  EXPECT_TRUE(flying.ActiveSelf());
  touch->HandleFly(false);
  // Checked before any time passes: the jump button comes back as promptly as it went, while the
  // other two need the wait.
  EXPECT_TRUE(jump.GetGameObject().ActiveSelf());
  RunFor(0.3);
  EXPECT_TRUE(fly.GetGameObject().ActiveSelf());
  EXPECT_FALSE(flying.ActiveSelf());
}

TEST_F(TouchControlsTest, AHoldButtonClimbsOrDescendsWhilePressed) {
  for (int type : {SelectAndHoldButton::Climb, SelectAndHoldButton::Descend}) {
    Image& back = UIFactory::CreateImage(canvas.GetTransform(), "Hold", "button-blue", {0.2f, 0.8f}, {}, {120, 120});
    GameObject& highlight = UIFactory::CreateRect(back.GetTransform(), "Highlight").GetGameObject();
    highlight.SetActive(false);
    SelectAndHoldButton& hold = back.GetGameObject().AddComponent<SelectAndHoldButton>();
    hold.DualTouchController = touch;
    hold._typeAction = type;
    hold._highlight = &highlight;
    Step();
    // A reference to the one controller flag that this type of button drives, so the same checks
    // serve both directions.
    bool& flag = type == SelectAndHoldButton::Climb ? touch->FlyUpward : touch->FlyDown;
    // The anchor (0.2, 0.8) lands on (384, 864). This is already in interface points, so y is not
    // flipped and only the interface gets the press.
    const Vector2 at{1920.0f * 0.2f, Height * 0.8f};
    events().InjectPointerDown(9, at);
    Step(3);
    EXPECT_TRUE(flag && highlight.ActiveSelf()) << type;
    events().InjectPointerUp(9, at);
    Step();
    EXPECT_FALSE(flag || highlight.ActiveSelf()) << type;
    // The next pass puts its button in the same place, so this one is taken away to keep it from
    // catching the press.
    back.GetGameObject().SetActive(false);
  }
}

TEST_F(TouchControlsTest, TheBuildingBarHidesTenSecondsAfterTheCountdownStarts) {
  int hidden = 0;
  touch->Progress.Hide = [&] { ++hidden; };
  touch->StartSequence(touch->CountDownShowProgressBuilding());
  // Stops just short of ten seconds; the further 0.2 s goes to 10.1 and must hide the bar exactly
  // once.
  RunFor(9.9);
  EXPECT_EQ(hidden, 0);
  RunFor(0.2);
  EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace Stonemere
