/*
 * Drives a worker that runs submitted work on another thread, with numbered slots that each hold
 * the work waiting for them. The tests park the worker inside a first job that waits on a promise,
 * queue more work while it cannot advance, then open the gate and look at what was run. This makes
 * the outcome independent of thread timing: newer work has replaced older work in its slot, and
 * lower slots have gone first. The tool bar test uses the same gate to show which thread writes
 * the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/SaveSlots.h"
#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"
#include "ui/ToolBarSettings.h"

namespace Stonemere {
namespace {

// What the worker wrote, in order; the first piece of work waits until the test lets it go.
struct Journal {
  // The worker adds while the test may read, so both sides take Mutex. Read hands out a copy, so
  // comparing needs no lock.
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
    // The worker lives in an inner block so that its destructor runs before the last check, while
    // the journal its jobs refer to still exists.
    auto worker = std::make_unique<SaveWorker>();
    worker->Submit(1, [&] {
      started.set_value();
      released.wait();
      journal.Add("world 0");
    });
    // The first job must already be running here. If it were still queued, "world 1" could replace
    // it in slot 1 and "world 0" would not appear.
    started.get_future().wait();
    // Six submissions share two slots, so only the work of i = 3 is left in each. Slot 1 is filled
    // first in each round, yet "record 3" is expected before "world 3": order follows the slot
    // number, not the time of submission.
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
    // The job owns its copy of the future because releaseAgain is declared after the worker and so
    // is destroyed before it, when this job may not have finished waking.
    worker->Submit(0, [&journal, &startedAgain, releasedAgain = releaseAgain.get_future().share()] {
      startedAgain.set_value();
      releasedAgain.wait();
      journal.Add("record 4");
    });
    runningAgain.wait();
    // No WaitIdle follows, so this work is left for the worker's destructor to finish.
    worker->Submit(1, [&] { journal.Add("world 4"); });
    releaseAgain.set_value();
  }
  EXPECT_EQ(journal.Read(),
            (std::vector<std::string>{"world 0", "record 3", "world 3", "record 4", "world 4"}));
}

TEST(SaveWorker, WritesTheToolBarOffTheMainThreadTheNewestSlotsAsAtOnceAndLogsAFailedWrite) {
  Testing::TempFolder folder("toolbar-save");
  const std::filesystem::path file = folder.Path() / ToolBarSettings::FileName;
  // Under a plain file, where no folder can be made.
  const std::filesystem::path unwritable = folder.Path() / "plain" / ToolBarSettings::FileName;
  LogCapture log;
  SaveWorker worker;
  std::promise<void> started, release;
  worker.Submit(SaveSlots::Record, [&started, released = release.get_future().share()] {
    started.set_value();
    released.wait();
  });
  started.get_future().wait();
  ToolBarSettings{{0, -1, 4}}.SaveOn(worker, file);
  ToolBarSettings{{2, 2, -1}}.SaveOn(worker, file);
  EXPECT_FALSE(std::filesystem::exists(file)) << "written by the caller, not the worker";
  release.set_value();
  worker.WaitIdle();

  // Saving equal settings directly gives a reference file, so the comparison covers the whole text
  // and not just the fields Load returns.
  const std::filesystem::path direct = folder.Path() / "direct.json";
  const ToolBarSettings newest{{2, 2, -1}};
  ASSERT_TRUE(newest.Save(direct));
  std::string written, expected, error;
  ASSERT_TRUE(AtomicFile::Read(file, written, error)) << error;
  ASSERT_TRUE(AtomicFile::Read(direct, expected, error)) << error;
  EXPECT_EQ(written, expected);
  EXPECT_EQ(ToolBarSettings::Load(file).Slots, newest.Slots);
  ASSERT_TRUE(AtomicFile::Write(folder.Path() / "plain", "not a folder", error));
  ToolBarSettings{{1}}.SaveOn(worker, unwritable);
  worker.WaitIdle();
  // The text after the colon is left open; only the path and the start of the message are fixed.
  const std::string failed = "Cannot save the tool bar " + unwritable.string() + ": ";
  const std::vector<LogLine> lines = log.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
    return line.Level == LogLevel::Error && line.Text.starts_with(failed);
  }));
}

}  // namespace Stonemere
