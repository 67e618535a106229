/*
 * Checks the coroutines that components run as sequences: when they start, how they wait and what
 * ends them. Runner holds small coroutines that leave their progress in Steps and Done, and the
 * fixture puts one on a fresh object for each test. The tests start a sequence, advance frames or
 * seconds, and read those fields or the number of sequences still running. The part before the
 * first wait runs inside StartSequence, so counts begin before any frame is stepped.
 */
#include <functional>

#include "support/EngineTest.h"

using namespace Stonemere;
using Stonemere::Testing::EngineTest;

namespace {
class Runner : public Component {
 public:
  int Steps = 0;
  bool Done = false;
  Sequence Timed(float seconds) {
    co_await WaitForSeconds{seconds};
    Done = true;
  }
  Sequence Realtime(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    Done = true;
  }
  Sequence Counting() {
    while (true) {
      ++Steps;
      co_await NextFrame{};
    }
  }
  // Taken by value so that the coroutine frame owns the condition; a reference to the temporary
  // made at the call would dangle after the first suspension.
  Sequence Until(std::function<bool()> condition) {
    co_await WaitUntil{std::move(condition)};
    Done = true;
  }
  Sequence Child() {
    co_await WaitForSeconds{0.5f};
    ++Steps;
  }
  Sequence Parent() {
    // Awaiting a child holds the parent until the child ends, so the two half-second waits run one
    // after the other.
    co_await Child();
    co_await Child();
    Done = true;
  }
  Sequence StopsItself() {
    ++Steps;
    co_await NextFrame{};
    ++Steps;
    // The call returns into the very sequence it stops, so the coroutine frame has to stay alive
    // until the next co_await, from which it is not resumed.
    StopAllSequences();
    co_await NextFrame{};
    ++Steps;  // never reached
  }
};
}  // namespace

class SequenceTest : public EngineTest {
 protected:
  Runner& runner = Create("Runner").AddComponent<Runner>();
};

TEST_F(SequenceTest, ScaledWaitsFollowTimeScaleAndRealWaitsDoNot) {
  Step(1);
  runner.StartSequence(runner.Timed(1.0f));
  Time::SetTimeScale(0.5f);
  // At half speed 1.5 real seconds give 0.75 scaled ones, short of 1.0; with 0.6 more the total is
  // 2.1 real and 1.05 scaled.
  RunFor(1.5);
  EXPECT_FALSE(runner.Done);
  RunFor(0.6);
  EXPECT_TRUE(runner.Done);

  runner.Done = false;
  runner.StartSequence(runner.Realtime(1.0f));
  // The scale is still 0.5. A scaled wait would have gained only 0.55 after these 1.1 seconds, so
  // finishing shows that real time is counted.
  RunFor(0.9);
  EXPECT_FALSE(runner.Done);
  RunFor(0.2);
  EXPECT_TRUE(runner.Done);
}

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  runner.StartSequence(runner.Counting());
  EXPECT_EQ(runner.Steps, 1);
  Step(3);
  EXPECT_EQ(runner.Steps, 4);
}

TEST_F(SequenceTest, KeepsRunningWhileDisabledAndStopsWhenDeactivated) {
  runner.StartSequence(runner.Counting());
  runner.SetEnabled(false);
  Step(2);
  // One count at the start and one for each of the two steps: disabling the component does not
  // pause it.
  EXPECT_EQ(runner.Steps, 3);
  runner.GetGameObject().SetActive(false);
  EXPECT_EQ(engine.Sequences().RunningCount(runner), 0u);
  runner.GetGameObject().SetActive(true);
  Step(2);
  EXPECT_EQ(runner.Steps, 3);  // reactivation does not resume a stopped sequence
}

TEST_F(SequenceTest, StopsWithItsDestroyedObjectAndOnStopAll) {
  runner.StartSequence(runner.Counting());
  runner.StartSequence(runner.Counting());
  EXPECT_EQ(engine.Sequences().RunningCount(runner), 2u);
  runner.StopAllSequences();
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);

  Runner& other = Create("Other").AddComponent<Runner>();
  other.StartSequence(other.Counting());
  GameObject::Destroy(other.GetGameObject());
  Step(1);
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
  runner.StartSequence(runner.StopsItself());
  Step(3);
  // The first count comes at the start and the second in the first step, which also stops the
  // sequence.
  EXPECT_EQ(runner.Steps, 2);
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, ConditionAndNestedSequences) {
  bool ready = false;
  runner.StartSequence(runner.Until([&] { return ready; }));
  Step(5);
  EXPECT_FALSE(runner.Done);
  ready = true;
  Step(1);
  EXPECT_TRUE(runner.Done);

  runner.Done = false;
  runner.StartSequence(runner.Parent());
  // The first child ends at about 0.5 seconds and the second at about 1.0, so 0.7 finds one
  // finished and 1.2 finds both.
  RunFor(0.7);
  EXPECT_EQ(runner.Steps, 1);
  EXPECT_FALSE(runner.Done);
  RunFor(0.5);
  EXPECT_EQ(runner.Steps, 2);
  // Gives the parent a frame to resume in after its second child has ended.
  Step(1);
  EXPECT_TRUE(runner.Done);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
  LogCapture log;
  runner.GetGameObject().SetActive(false);
  EXPECT_FALSE(runner.StartSequence(runner.Counting()).Valid());
  // Calling Counting() already made the coroutine before StartSequence refused it, so zero shows
  // that its body does not begin by itself.
  EXPECT_EQ(runner.Steps, 0);
  EXPECT_EQ(log.Lines().size(), 1u);
}
