/*
 * Pins down the order of work within a frame and how frame time becomes fixed steps. Stage
 * handlers, component callbacks and a sequence all write to one journal, which a test clears
 * before the frame it wants to compare. The time tests step frames of known length and compare
 * step counts and clocks, with time scaled, stopped or stalled.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace Stonemere;
using Stonemere::Testing::EngineTest;

namespace {
struct Journal {
  std::vector<std::string> Lines;
};
class Stepper : public Component {
 public:
  explicit Stepper(Journal* j) : _j(j) {}
  void FixedUpdate() override { _j->Lines.push_back("FixedUpdate"); }
  void Update() override {
    _j->Lines.push_back("Update");
    // Starts the sequence once only; a second one would write its lines twice.
    if (!_started) {
      _started = true;
      StartSequence(Loop());
    }
  }
  void LateUpdate() override { _j->Lines.push_back("LateUpdate"); }
  // Alternates between two waits, so its lines fall in different frames: "Sequence" after Update
  // in one, "AfterPhysics" behind the physics step of the next.
  Sequence Loop() {
    while (true) {
      co_await NextFrame{};
      _j->Lines.push_back("Sequence");
      co_await WaitForFixedUpdate{};
      _j->Lines.push_back("AfterPhysics");
    }
  }

 private:
  Journal* _j;
  bool _started = false;
};
}  // namespace

class FrameOrderTest : public EngineTest {};

TEST_F(FrameOrderTest, StagesRunInTheDocumentedOrder) {
  Journal j;
  for (auto [stage, name] : {std::pair{FrameStage::PlatformEvents, "Events"}, {FrameStage::PhysicsStep, "Physics"},
                             {FrameStage::InputCallbacks, "Input"}, {FrameStage::UIEvents, "UI"},
                             {FrameStage::Animation, "Animation"}, {FrameStage::Tweens, "Tweens"},
                             {FrameStage::Render, "Render"}})
    engine.AddStageHandler(stage, [&j, name = std::string(name)] { j.Lines.push_back(name); });
  Create("S").AddComponent<Stepper>(&j);
  Step(1, 0.02);  // starts the sequence, which then waits for the next frame
  j.Lines.clear();
  Step(1, 0.02);
  EXPECT_EQ(j.Lines, (std::vector<std::string>{"Events", "FixedUpdate", "Physics", "Input", "UI", "Update",
                                                "Sequence", "Animation", "LateUpdate", "Tweens", "Render"}));
  // The wait for the physics step ends right after the next step, before input and Update.
  j.Lines.clear();
  Step(1, 0.02);
  EXPECT_EQ(j.Lines, (std::vector<std::string>{"Events", "FixedUpdate", "Physics", "AfterPhysics", "Input", "UI",
                                                "Update", "Animation", "LateUpdate", "Tweens", "Render"}));
}

TEST_F(FrameOrderTest, FixedStepsFollowScaledTime) {
  Journal j;
  Create("S").AddComponent<Stepper>(&j);
  // Counts and also clears the journal, so each call covers only the frames stepped since the call
  // before.
  auto fixedCount = [&] {
    int n = 0;
    for (auto& l : j.Lines) n += l == "FixedUpdate";
    j.Lines.clear();
    return n;
  };
  Step(1);
  fixedCount();
  // The fixed step is 0.02 s, so 0.1 s holds five of them.
  Step(1, 0.1);
  EXPECT_EQ(fixedCount(), 5);
  Step(3, 0.01);  // 0.03 s: one step, with 0.01 s carried over
  EXPECT_EQ(fixedCount(), 1);
  // The 0.01 s carried over and this 0.01 s make one full step.
  Step(1, 0.01);
  EXPECT_EQ(fixedCount(), 1);
  Time::SetTimeScale(0.0f);
  // At scale 0 these frames add nothing to scaled time, so no steps build up, while the unscaled
  // delta stays 0.02.
  Step(10, 0.02);
  EXPECT_EQ(fixedCount(), 0);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.02f, 1e-6f);
  Time::SetTimeScale(1.0f);
  Step(1, 5.0);  // a stall counts as at most a third of a second
  // A third of a second divided by 0.02 is 16.67, so 16 whole steps run.
  EXPECT_EQ(fixedCount(), 16);
}

TEST_F(FrameOrderTest, TimeAdvancesScaledAndUnscaled) {
  Step(60, 1.0 / 60.0);
  EXPECT_NEAR(Time::TimeSinceStart(), 59.0 / 60.0, 1e-6);  // the first frame has no elapsed time
  Time::SetTimeScale(0.5f);
  // One real second at half speed adds 0.5 s to the scaled clock and a full second to the unscaled
  // one: 59/60 + 60/60 = 119/60.
  Step(60, 1.0 / 60.0);
  EXPECT_NEAR(Time::TimeSinceStart(), 59.0 / 60.0 + 0.5, 1e-5);
  EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 119.0 / 60.0, 1e-5);
  EXPECT_EQ(Time::FrameCount(), 120);
}
