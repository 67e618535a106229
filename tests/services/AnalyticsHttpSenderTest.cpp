#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "data/TempFolder.h"
#include "platform/engine/Log.h"
#include "services/AnalyticsEventJson.h"
#include "services/AnalyticsHttpSender.h"
#include "services/AnalyticsJournal.h"

namespace Stonemere {
namespace {

using namespace Analytics;
using namespace std::chrono_literals;

AnalyticsEvent Numbered(int n) {
  AnalyticsEvent event;
  event.Name = "tutorial";
  event.Parameters = {{"step_order", std::to_string(n)}};
  event.TimeMs = n;
  return event;
}

std::vector<AnalyticsEvent> Range(int from, int to) {
  std::vector<AnalyticsEvent> events;
  for (int n = from; n < to; ++n) events.push_back(Numbered(n));
  return events;
}

// Stands in for the collector: keeps each batch id's events once, as a real one does, and can
// be down, lose its answers after taking a batch, or refuse batches.
class FakeCollector {
 public:
  AnalyticsHttpSender::Post Poster() {
    return [this](const std::string& id, const std::string& body, std::string& error) {
      std::lock_guard lock(_mutex);
      if (Down) {
        error = "connection refused";
        return 0;
      }
      if (RefuseNext > 0) {
        --RefuseNext;
        return 400;
      }
      if (_seen.insert(id).second) {
        const AnalyticsJournal::Contents batch = AnalyticsJournal::Read(body, id);
        _events.insert(_events.end(), batch.Events.begin(), batch.Events.end());
      }
      if (LoseAnswers > 0) {
        --LoseAnswers;
        error = "the answer got lost";
        return 0;
      }
      return 200;
    };
  }
  std::vector<AnalyticsEvent> Events() {
    std::lock_guard lock(_mutex);
    return _events;
  }
  std::atomic<bool> Down{false};
  std::atomic<int> LoseAnswers{0};
  std::atomic<int> RefuseNext{0};

 private:
  std::mutex _mutex;
  std::set<std::string> _seen;
  std::vector<AnalyticsEvent> _events;
};

class AnalyticsHttpSenderTest : public ::testing::Test {
 protected:
  AnalyticsHttpSenderTest() { Log::SetEchoToStderr(false); }
  ~AnalyticsHttpSenderTest() override { Log::SetEchoToStderr(true); }
  std::unique_ptr<AnalyticsHttpSender> Start() {
    return std::make_unique<AnalyticsHttpSender>(AnalyticsHttpSender::Settings{Outbox(), 7, 0.0, 0.001, 0.004},
                                                 collector.Poster());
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
    auto sender = Start();
    for (const AnalyticsEvent& event : Range(0, 50)) sender->Send(event);
  }  // the game ends during the outage
  EXPECT_TRUE(collector.Events().empty());
  EXPECT_GT(FilesInOutbox(), 0u);

  collector.Down = false;
  collector.LoseAnswers = 3;  // taken, but the sender never hears so and posts them again
  auto sender = Start();
  for (const AnalyticsEvent& event : Range(50, 100)) sender->Send(event);
  ASSERT_TRUE(sender->WaitUntilDelivered(60s));
  EXPECT_EQ(collector.Events(), Range(0, 100));
  EXPECT_EQ(FilesInOutbox(), 0u);
}

TEST_F(AnalyticsHttpSenderTest, ABatchLeftOpenByACrashIsSentWithoutItsCutShortLine) {
  std::filesystem::create_directories(Outbox());
  const std::filesystem::path open = Outbox() / "000000000004-0123456789abcdef0123456789abcdef.open";
  std::ofstream(open, std::ios::binary) << AnalyticsEventJson::Write(Numbered(1)) << "\n"
                                        << AnalyticsEventJson::Write(Numbered(2)).substr(0, 20);
  LogCapture log;
  auto sender = Start();
  sender->Send(Numbered(3));
  ASSERT_TRUE(sender->WaitUntilDelivered(60s));
  EXPECT_EQ(collector.Events(), (std::vector<AnalyticsEvent>{Numbered(1), Numbered(3)}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics outbox: " + open.string() +
                                                  ": line 2 is cut short (the game stopped while writing it); skipped"));
}

TEST_F(AnalyticsHttpSenderTest, ABatchTheCollectorRefusesIsKeptAsideAndTheRestStillGo) {
  collector.RefuseNext = 1;
  auto sender = Start();
  for (const AnalyticsEvent& event : Range(0, 14)) sender->Send(event);
  ASSERT_TRUE(sender->WaitUntilDelivered(60s));
  EXPECT_EQ(collector.Events(), Range(7, 14));
  ASSERT_EQ(FilesInOutbox(), 1u);
  const std::filesystem::path aside = std::filesystem::directory_iterator(Outbox())->path();
  EXPECT_EQ(aside.extension(), ".refused");
}

}  // namespace
}  // namespace Stonemere
