/*
 * Drives an Animator on a two-object model and checks its state, pose, events and root motion
 * after a known number of frames. The fixture parses the JSON below into a controller; the tests
 * set parameters, step the engine so that transitions are taken, and compare states by name hash.
 * Two further tests need no engine: one feeds broken text to the parser, the other loads the
 * player controllers from the content folder.
 */
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/engine/ContentFolder.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

// Event times are fractions of the clip: 0.5 in the 0.4 s Hit clip falls at 0.2 s. A track with an
// empty path moves the animator's own object, which makes Walk the clip with root motion. The
// tests depend on these lengths, thresholds and durations, so change them together.
const char* const ControllerText = R"({
  "Parameters": [{"Name": "Speed", "Type": "Float"}, {"Name": "IsSwim", "Type": "Bool"},
                 {"Name": "Hit", "Type": "Trigger"}],
  "Clips": [
    {"Name": "Idle", "Length": 1, "Tracks": [{"Path": "Arm", "Keys": [[0, 0,0,0, 0,0,0], [1, 0,1,0, 90,0,0]]}]},
    {"Name": "Walk", "Length": 0.5, "Tracks": [{"Path": "", "Keys": [[0, 0,0,0, 0,0,0], [0.5, 0,0,1, 0,0,0]]}]},
    {"Name": "Swim", "Length": 1},
    {"Name": "Hit", "Length": 0.4, "Loop": false, "Events": [{"Time": 0.5, "Function": "Hit"}, {"Time": 1, "Function": "ResetHit"}]}
  ],
  "States": [{"Name": "Idle", "Clip": "Idle"}, {"Name": "Walk", "Clip": "Walk"}, {"Name": "Swim", "Clip": "Swim"},
             {"Name": "Hit", "Clip": "Hit"}],
  "Default": "Idle",
  "Transitions": [
    {"From": "Any", "To": "Hit", "Duration": 0, "Conditions": [{"Parameter": "Hit", "Mode": "If"}]},
    {"From": "Idle", "To": "Walk", "Duration": 0, "Conditions": [{"Parameter": "Speed", "Mode": "Greater", "Threshold": 0.1}]},
    {"From": "Walk", "To": "Idle", "Duration": 0.2, "Conditions": [{"Parameter": "Speed", "Mode": "Less", "Threshold": 0.1}]},
    {"From": "Idle", "To": "Swim", "Duration": 0, "Conditions": [{"Parameter": "IsSwim", "Mode": "If"}]},
    {"From": "Hit", "To": "Idle", "Duration": 0, "ExitTime": 1}
  ]})";

// Sits on the same object as the Animator and keeps each call in order, repeats included, so a
// test can see an event that fires twice.
class EventLog : public Component, public AnimationEventReceiver {
 public:
  std::vector<std::string> Calls;
  void OnAnimationEvent(const std::string& function) override { Calls.push_back(function); }
};

class AnimatorTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    controller = AnimatorController::Parse(ControllerText, "test.json", error);
    ASSERT_TRUE(controller) << error;
    GameObject& model = Create("Model");
    arm = &Create("Arm", &model.GetTransform()).GetTransform();
    animator = &model.AddComponent<Animator>();
    animator->Controller = controller;
    events = &model.AddComponent<EventLog>();
    // One frame with the controller in place, so that each test starts in the default state, Idle.
    Step(1);
  }
  int Current() const { return animator->GetCurrentAnimatorStateInfo(0).ShortNameHash; }

  std::shared_ptr<AnimatorController> controller;
  Animator* animator = nullptr;
  EventLog* events = nullptr;
  Transform* arm = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreConsumed) {
  EXPECT_EQ(Current(), Animator::StringToHash("Idle"));
  // 30 frames are 0.5 s, half of the 1 s clip that lifts the arm from y 0 to 1. The tolerance of
  // 0.05 is worth three frames, which leaves room for the one already run in SetUp.
  Step(30, 1.0 / 60.0);
  EXPECT_NEAR(arm->LocalPosition().y, 0.5f, 0.05f);  // the idle clip poses the arm
  animator->SetFloat("Speed", 0.5f);
  Step(1);
  EXPECT_EQ(Current(), Animator::StringToHash("Walk"));
  animator->SetFloat("Speed", 0.0f);
  // Walk to Idle blends for 0.2 s, so one frame later it is still under way; the other transitions
  // used here have duration 0 and finish within a single step.
  Step(1);
  EXPECT_TRUE(animator->IsInTransition());
  Step(20);
  EXPECT_EQ(Current(), Animator::StringToHash("Idle"));
  animator->SetBool("IsSwim", true);
  Step(1);
  EXPECT_EQ(Current(), Animator::StringToHash("Swim"));
  // Hit is reached from Swim through the "Any" transition. Taking it resets the trigger, which
  // GetBool then reads as false.
  animator->SetTrigger("Hit");
  Step(1);
  EXPECT_EQ(Current(), Animator::StringToHash("Hit"));
  EXPECT_FALSE(animator->GetBool("Hit"));
  // Play needs neither a step nor a transition: none leads from Hit to Walk, and the state has
  // changed by the next line.
  animator->Play(Animator::StringToHash("Walk"));
  EXPECT_EQ(Current(), Animator::StringToHash("Walk"));
  animator->Play(12345);  // unknown: stays
  EXPECT_EQ(Current(), Animator::StringToHash("Walk"));
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirNormalisedTimes) {
  animator->SetTrigger("Hit");
  Step(1);
  EXPECT_TRUE(events->Calls.empty());
  Step(12, 1.0 / 60.0);  // 0.2 s of a 0.4 s clip
  EXPECT_EQ(events->Calls, std::vector<std::string>{"Hit"});
  // The clip ends at 0.4 s, where ExitTime 1 also lets Hit go to Idle; the event at time 1 must
  // not be lost to that exit.
  Step(12, 1.0 / 60.0);
  EXPECT_EQ(events->Calls, (std::vector<std::string>{"Hit", "ResetHit"}));
  // Long enough to show that nothing fires again: the clip does not loop and the trigger is used
  // up.
  Step(30);
  EXPECT_EQ(events->Calls.size(), 2u);
  EXPECT_EQ(Current(), Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenApplied) {
  Transform& model = animator->GetTransform();
  // Keeps the animator in Walk, since a Speed below 0.1 would start the transition back to Idle.
  animator->SetFloat("Speed", 1.0f);
  animator->Play("Walk");
  Step(30, 1.0 / 60.0);
  // Without ApplyRootMotion the object stays put, yet the motion is still reported through
  // DeltaPosition.
  EXPECT_NEAR(model.Position().z, 0.0f, 1e-5f);
  EXPECT_GT(animator->DeltaPosition().z, 0.0f);
  animator->ApplyRootMotion = true;
  Step(60, 1.0 / 60.0);  // 1 s: two cycles of one unit each
  // The jump from z 1 back to 0 at each loop must not count as motion, or the two cycles would
  // cancel out instead of adding up to 2.
  EXPECT_NEAR(model.Position().z, 2.0f, 0.05f);
}

TEST(AnimatorControllerTest, BadFilesNameTheFileAndTheProblem) {
  struct Case {
    const char* Text;
    const char* Problem;
  };
  // Each message leads to the faulty entry by index, with the entry's name in brackets where it
  // has one. Some expected texts stop short, as they are matched as substrings.
  for (const Case& c : {Case{"[1", "bad.json: not valid JSON"}, Case{"{}", "bad.json: States: is missing"},
                        Case{R"({"States": [{"Name": "A", "Clip": "Nope"}]})", "bad.json: States[0] (\"A\").Clip: names the unknown clip \"Nope\""},
                        Case{R"({"States": [{"Name": "A"}], "Transitions": [{"To": "B"}]})", "bad.json: Transitions[0].To: names the unknown state \"B\""},
                        Case{R"({"Parameters": [{"Name": "P", "Type": "Colour"}], "States": [{"Name": "A"}]})", "bad.json: Parameters[0] (\"P\").Type: must be Float, Int"},
                        Case{R"({"Clips": [{"Name": "C", "Tracks": [{"Keys": [[0, 1]]}]}], "States": [{"Name": "A"}]})", "bad.json: Clips[0] (\"C\").Tracks[0].Keys[0]: must be [time, x"}}) {
    std::string error;
    EXPECT_EQ(AnimatorController::Parse(c.Text, "bad.json", error), nullptr) << c.Text;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.Problem), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace Stonemere

namespace Stonemere {
namespace {

TEST(AnimatorControllerTest, ThePlayerModelsHaveEveryStateTheGameUses) {
  for (const char* file : {"animations/player_arms.json", "animations/player_body.json"}) {
    std::string error;
    auto controller = AnimatorController::Load(ContentFolder::File(file), error);
    ASSERT_TRUE(controller) << error;
    for (const char* state : {"Idle", "Walk", "Swim", "Jump", "Hit"}) EXPECT_TRUE(controller->FindState(state)) << state;
    for (const char* parameter : {"Speed", "IsSwim", "Jump", "Hit"}) EXPECT_TRUE(controller->FindParameter(parameter));
    const AnimatorState* hit = controller->FindState("Hit");
    ASSERT_TRUE(hit && hit->Clip);
    // The whole list is compared, so a missing, extra or reordered event in either file fails.
    std::vector<std::string> functions;
    for (const AnimationEventMarker& e : hit->Clip->Events) functions.push_back(e.Function);
    EXPECT_EQ(functions, (std::vector<std::string>{"Hit", "ResetHit"}));
  }
}

}  // namespace
}  // namespace Stonemere
