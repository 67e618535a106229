#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/SaveWorker.h"

namespace Stonemere {
namespace {

// What the worker wrote, in order; the first piece of work waits until the test lets it go.
struct Journal {
  void Add(const std::string& what) {
    std::lock_guard lock(Mutex);
    Lines.push_back(what);
  }
  std::vector<std::string> Read() {
    std::lock_guard lock(Mutex);
    return Lines;
  }
  std::mutex Mutex;
  std::vector<std::string> Lines;
};

}  // namespace

TEST(SaveWorker, SavesWaitingForTheirTurnKeepOnlyTheNewestWorkOfEachSlotAndRunTheSlotsInOrder) {
  Journal journal;
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  {
    auto worker = std::make_unique<SaveWorker>();
    worker->Submit(1, [&] {
      started.set_value();
      released.wait();
      journal.Add("world 0");
    });
    started.get_future().wait();
    for (int i = 1; i <= 3; ++i) {
      worker->Submit(1, [&journal, i] { journal.Add("world " + std::to_string(i)); });
      worker->Submit(0, [&journal, i] { journal.Add("record " + std::to_string(i)); });
    }
    release.set_value();
    worker->WaitIdle();
    EXPECT_EQ(journal.Read(), (std::vector<std::string>{"world 0", "record 3", "world 3"}));

    // What is still waiting when the worker goes is written first.
    std::promise<void> startedAgain, releaseAgain;
    std::future<void> runningAgain = startedAgain.get_future();
    worker->Submit(0, [&journal, &startedAgain, releasedAgain = releaseAgain.get_future().share()] {
      startedAgain.set_value();
      releasedAgain.wait();
      journal.Add("record 4");
    });
    runningAgain.wait();
    worker->Submit(1, [&] { journal.Add("world 4"); });
    releaseAgain.set_value();
  }
  EXPECT_EQ(journal.Read(),
            (std::vector<std::string>{"world 0", "record 3", "world 3", "record 4", "world 4"}));
}

}  // namespace Stonemere
