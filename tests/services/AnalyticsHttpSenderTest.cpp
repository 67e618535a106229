/*
 * Checks that analytics events reach a collector once and in order, though the connection, the
 * answers or the game itself fail. A sender writes events to an outbox folder and posts them in
 * batches; Pump, called once per frame, moves this along. The collector keeps a batch by its id,
 * so a batch posted twice counts once. A restart is played by destroying the sender and making
 * another on the same folder. The first fixture answers posts in the process, the second goes
 * through the tracker and a local HTTP server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpClient.h"
#include "services/AnalyticsEventJson.h"
#include "services/AnalyticsHttpSender.h"
#include "services/AnalyticsJournal.h"
#include "services/AppEventTracker.h"
#include "services/TrackerController.h"
#include "support/EngineTest.h"
#include "support/TestHttpServer.h"

namespace Stonemere {
namespace {

using namespace Analytics;
using namespace std::chrono_literals;

// The number goes into both the parameter and the time, so comparing whole events shows a lost,
// doubled or misplaced one.
AnalyticsEvent Numbered(int n) {
  AnalyticsEvent event;
  event.Name = "tutorial";
  event.Parameters = {{"step_order", std::to_string(n)}};
  event.TimeMs = n;
  return event;
}

// The end is not included: Range(0, 50) and Range(50, 100) meet without a gap or an overlap.
std::vector<AnalyticsEvent> Range(int from, int to) {
  std::vector<AnalyticsEvent> events;
  for (int n = from; n < to; ++n) events.push_back(Numbered(n));
  return events;
}

// What a collector keeps: each batch id's events once, whatever number of times it is posted.
class Collected {
 public:
  void Take(const std::string& id, const std::string& body) {
    std::lock_guard lock(_mutex);
    // The id is noted before the body is read, so a second post of the same batch leaves the
    // events untouched.
    if (!_seen.insert(id).second) return;
    const AnalyticsJournal::Contents batch = AnalyticsJournal::Read(body, id);
    _events.insert(_events.end(), batch.Events.begin(), batch.Events.end());
  }
  std::vector<AnalyticsEvent> Events() const {
    std::lock_guard lock(_mutex);
    return _events;
  }

 private:
  mutable std::mutex _mutex;
  std::set<std::string> _seen;
  std::vector<AnalyticsEvent> _events;
};

// A collector in the same process: it can be down, lose its answer after taking a batch, or
// refuse batches.
class FakeCollector {
 public:
  AnalyticsHttpSender::Post Poster() {
    // The order of the checks matters: an outage or a refusal answers before the batch is kept, a
    // lost answer after it. Status 0 means that no answer came, 400 that the batch was refused.
    return [this](const std::string& id, const std::string& body, const AnalyticsHttpSender::Answered& answered) {
      ++Attempts;
      if (Down) return answered(0, "connection refused");
      // Testing for more than 0 first keeps the counter from sinking below 0 once the refusals are
      // used up.
      if (RefuseNext > 0 && RefuseNext-- > 0) return answered(400, "");
      Kept.Take(id, body);
      if (LoseAnswers > 0 && LoseAnswers-- > 0) return answered(0, "the answer got lost");
      answered(200, "");
    };
  }
  Collected Kept;
  std::atomic<bool> Down{false};
  std::atomic<int> LoseAnswers{0};
  std::atomic<int> RefuseNext{0};
  std::atomic<int> Attempts{0};
};

class AnalyticsHttpSenderTest : public ::testing::Test {
 protected:
  // The echo setting is shared by the process, so the destructor turns it on again for the tests
  // that follow.
  AnalyticsHttpSenderTest() { Log::SetEchoToStderr(false); }
  ~AnalyticsHttpSenderTest() override { Log::SetEchoToStderr(true); }
  // Each call uses the same outbox folder, so a second sender finds what the first one left there.
  std::unique_ptr<AnalyticsHttpSender> Start(AnalyticsHttpSender::Post post) {
    return std::make_unique<AnalyticsHttpSender>(AnalyticsHttpSender::Settings{Outbox(), 7, 0.0, 0.001, 0.004},
                                                 std::move(post));
  }
  // Runs frames as the game would (the sender's pump, then the HTTP answers) until `done`;
  // false when it is not done within a generous guard.
  static bool RunFramesUntil(AnalyticsHttpSender& sender, HttpClient* http, const std::function<bool()>& done) {
    // Measured in real time, since these frames are not driven by the engine; a delivery that
    // never comes fails after a minute instead of hanging.
    const auto guard = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > guard) return false;
      sender.Pump();
      if (http) http->Poll();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  std::filesystem::path Outbox() const { return folder.Path() / "outbox"; }
  std::size_t FilesInOutbox() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Outbox())) ++n;
    return n;
  }
  Testing::TempFolder folder{"outbox"};
  FakeCollector collector;
};

TEST_F(AnalyticsHttpSenderTest, EveryEventArrivesOnceAcrossAnOutageLostAnswersAndARestart) {
  collector.Down = true;
  {
    auto sender = Start(collector.Poster());
    for (const AnalyticsEvent& event : Range(0, 50)) sender->Send(event);
    // Three attempts show that the sender keeps trying during the outage and does not give up
    // after the first failure.
    ASSERT_TRUE(RunFramesUntil(*sender, nullptr, [&] { return collector.Attempts >= 3; }));
  }  // the game ends during the outage
  EXPECT_TRUE(collector.Kept.Events().empty());
  EXPECT_GT(FilesInOutbox(), 0u);

  collector.Down = false;
  // These batches are kept at the first post, so the repeats carry ids already seen. Were a new id
  // made for a repeat, its events would be in the list twice.
  collector.LoseAnswers = 3;  // taken, but the sender never hears so and posts them again
  auto sender = Start(collector.Poster());
  for (const AnalyticsEvent& event : Range(50, 100)) sender->Send(event);
  ASSERT_TRUE(RunFramesUntil(*sender, nullptr, [&] { return sender->Delivered(); }));
  // The events of the first run come before those of the second, so the old files have to be sent
  // first.
  EXPECT_EQ(collector.Kept.Events(), Range(0, 100));
  EXPECT_EQ(FilesInOutbox(), 0u);
}

TEST_F(AnalyticsHttpSenderTest, ABatchLeftOpenByACrashIsSentWithoutItsCutShortLine) {
  std::filesystem::create_directories(Outbox());
  const std::filesystem::path open = Outbox() / "000000000004-0123456789abcdef0123456789abcdef.open";
  // The second line is the first 20 characters of an event with no line break, as if writing had
  // stopped there.
  std::ofstream(open, std::ios::binary) << AnalyticsEventJson::Write(Numbered(1)) << "\n"
                                        << AnalyticsEventJson::Write(Numbered(2)).substr(0, 20);
  LogCapture log;
  auto sender = Start(collector.Poster());
  sender->Send(Numbered(3));
  ASSERT_TRUE(RunFramesUntil(*sender, nullptr, [&] { return sender->Delivered(); }));
  // Event 1 is saved from the damaged batch and goes out ahead of the new event 3; only the cut
  // line is lost.
  EXPECT_EQ(collector.Kept.Events(), (std::vector<AnalyticsEvent>{Numbered(1), Numbered(3)}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics outbox: " + open.string() +
                                                  ": line 2 is cut short (the game stopped while writing it); skipped"));
}

TEST_F(AnalyticsHttpSenderTest, FilesInTheOutboxThatAreNotBatchesAreLeftAlone) {
  std::filesystem::create_directories(Outbox());
  const std::string id = "0123456789abcdef0123456789abcdef";
  // Each name breaks one part of the pattern of number, id and ending: the number is too large,
  // not all digits or absent, the id is too short, or the ending is another.
  const std::string strays[] = {
      "99999999999999999999999-" + id + ".jsonl",  // a number no 64 bits hold
      "12x-" + id + ".jsonl", "-" + id + ".jsonl", "000000000001-0123.jsonl", "000000000001-" + id + ".txt",
  };
  // Each stray holds a readable event 9, so a file taken by mistake would show up among the
  // collected events.
  for (const std::string& name : strays) std::ofstream(Outbox() / name) << AnalyticsEventJson::Write(Numbered(9)) << "\n";
  auto sender = Start(collector.Poster());
  sender->Send(Numbered(1));
  ASSERT_TRUE(RunFramesUntil(*sender, nullptr, [&] { return sender->Delivered(); }));
  EXPECT_EQ(collector.Kept.Events(), std::vector<AnalyticsEvent>{Numbered(1)});
  for (const std::string& name : strays) EXPECT_TRUE(std::filesystem::exists(Outbox() / name)) << name;
}

TEST_F(AnalyticsHttpSenderTest, ABatchTheCollectorRefusesIsKeptAsideAndTheRestStillGo) {
  // A 400 is final for its batch, unlike status 0, after which the same batch is posted again.
  collector.RefuseNext = 1;
  auto sender = Start(collector.Poster());
  for (const AnalyticsEvent& event : Range(0, 14)) sender->Send(event);
  ASSERT_TRUE(RunFramesUntil(*sender, nullptr, [&] { return sender->Delivered(); }));
  ASSERT_EQ(FilesInOutbox(), 1u);
  const std::filesystem::path aside = std::filesystem::directory_iterator(Outbox())->path();
  EXPECT_EQ(aside.extension(), ".refused");
  // The first batch (however many events it took) is the one kept aside; all after it arrived.
  std::vector<AnalyticsEvent> all = AnalyticsJournal::ReadFiles({aside}).Events;
  ASSERT_FALSE(all.empty());
  const std::vector<AnalyticsEvent> kept = collector.Kept.Events();
  all.insert(all.end(), kept.begin(), kept.end());
  // The refused file followed by what arrived gives 0 to 13 in order, so nothing was lost, doubled
  // or sent under both headings.
  EXPECT_EQ(all, Range(0, 14));
}

// The whole road over real HTTP: the tutorial's events through the tracker, to a local server
// that keeps each Idempotency-Key's batch once, is down until the game has been restarted (a
// second tracker on the same data folder), and then answers 503 to two batches it did keep.
class AnalyticsOverHttpTest : public Testing::EngineTest {
 protected:
  AnalyticsOverHttpTest() {
    server.SetHandler([this](const Testing::TestHttpServer::Request& request) {
      // A request with the wrong method or content type is answered before Take, so its events
      // would be missing at the end.
      if (request.Method != "POST" || request.Header("content-type") != "application/x-ndjson")
        return Testing::TestHttpServer::Response{415, "", {}};
      kept.Take(request.Header("idempotency-key"), request.Body);
      // The batch is already kept when the answer is chosen. The first two answers are 503 and
      // make the sender post again, which the id check in Take absorbs.
      return Testing::TestHttpServer::Response{failAfterKeeping-- > 0 ? 503 : 200, "", {}};
    });
  }
  // One run of the game: a tracker feeding a sender on the data folder, sending steps
  // [from, to), running frames until `done`.
  void Run(int from, int to, const std::function<bool(AnalyticsHttpSender&)>& done) {
    // Declared before the sender, so it is destroyed after it; the sender's post function uses
    // this client.
    HttpClient http;
    AnalyticsHttpSender sender({folder.Path() / "outbox", 7, 0.0, 0.001, 0.004},
                               AnalyticsHttpSender::HttpPost(http, server.Url("/collect")));
    GameObject& object = Create("TrackerController");
    object.SetActive(false);
    auto& tracker = object.AddComponent<TrackerController>();
    tracker.Senders = {&sender};
    object.SetActive(true);
    const auto frame = [&] {
      Step();
      sender.Pump();
      http.Poll();
      std::this_thread::sleep_for(1ms);
    };
    // Events are pushed only once the tracker is ready, and the limit on frames ends the wait if
    // it never is.
    for (int guard = 0; guard < 20000 && !tracker.AnalyticsIsReady(); ++guard) frame();
    ASSERT_TRUE(tracker.AnalyticsIsReady());
    for (int n = from; n < to; ++n)
      AppEventTracker::PushActionTutorial("Place block", std::to_string(n), std::to_string(n), Feature_TUTORIAL::ACTION_NAME::_finish);
    for (int guard = 0; guard < 60000 && !done(sender); ++guard) frame();
    EXPECT_TRUE(done(sender));
    // The tracker points to the local sender, so it is destroyed, and a step run, while the sender
    // still exists.
    GameObject::Destroy(object);
    Step();
  }
  std::vector<std::string> KeptSteps() const {
    std::vector<std::string> steps;
    // The third parameter carries the step number. A missing one makes at() throw, which fails the
    // test instead of reading past the end.
    for (const AnalyticsEvent& event : kept.Events()) steps.push_back(event.Parameters.at(2).second);
    return steps;
  }
  Testing::TempFolder folder{"outbox"};
  Testing::TestHttpServer server;
  Collected kept;
  std::atomic<int> failAfterKeeping{2};
};

TEST_F(AnalyticsOverHttpTest, EveryEventArrivesOnceAcrossAServerOutageAndARestart) {
  server.Stop();
  LogCapture log;
  // The run ends at the first log line, with the events undelivered, so the next run has to find
  // them in the outbox.
  Run(0, 20, [&](AnalyticsHttpSender&) { return log.Lines().size() > 0; });  // refused at the door
  ASSERT_NE(log.Lines().front().Text.find("Analytics batches cannot be delivered now"), std::string::npos);
  server.Start();
  Run(20, 40, [](AnalyticsHttpSender& sender) { return sender.Delivered(); });
  std::vector<std::string> expected;
  for (int n = 0; n < 40; ++n) expected.push_back(std::to_string(n));
  // Steps 0 to 19 come from the first run's files and precede 20 to 39, each once in spite of the
  // two 503 answers.
  EXPECT_EQ(KeptSteps(), expected);
}

}  // namespace
}  // namespace Stonemere
