#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/WorkerPool.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Stonemere {
namespace {

TEST(WorkerPool, CompletionsRunOnTheDrainingThreadUnderTheBudget) {
  WorkerPool pool(2);
  const std::thread::id owner = std::this_thread::get_id();
  std::vector<int> results;
  std::atomic<int> offOwner{0};
  for (int i = 0; i < 10; ++i)
    pool.Submit([i, owner, &offOwner, &results] {
      if (std::this_thread::get_id() != owner) ++offOwner;
      const int square = i * i;
      return WorkerPool::Completion([square, &results] { results.push_back(square); });
    });
  pool.WaitUntilIdle();
  EXPECT_EQ(offOwner.load(), 10);
  EXPECT_TRUE(results.empty());  // nothing runs until the owner drains
  // The hand-over lock is only tried, so a drain may come back empty while a worker wakes.
  int drained = 0;
  while ((drained = pool.DrainCompleted(3)) == 0) std::this_thread::yield();
  EXPECT_EQ(drained, 3);
  EXPECT_EQ(results.size(), 3u);
  while (pool.Outstanding() > 0) pool.DrainCompleted(100);
  ASSERT_EQ(results.size(), 10u);
  int sum = 0;
  for (int r : results) sum += r;
  EXPECT_EQ(sum, 285);
}

#if defined(__linux__)
TEST(WorkerPool, WorkersRunBelowTheThreadThatOwnsThem) {
  // Generation and meshing keep every core busy: the frame's own threads must come first.
  const int owner = getpriority(PRIO_PROCESS, id_t(gettid()));
  if (owner >= 19) GTEST_SKIP() << "already at the lowest priority";
  WorkerPool pool(2);
  std::atomic<int> worker{-100};
  pool.Submit([&worker] {
    worker = getpriority(PRIO_PROCESS, id_t(gettid()));
    return WorkerPool::Completion();
  });
  pool.WaitUntilIdle();
  EXPECT_GT(worker.load(), owner);
}
#endif

TEST(WorkerPool, LowerPriorityRunsFirst) {
  WorkerPool pool(1);
  std::mutex gate;
  gate.lock();
  std::vector<int> order;
  // Holds the only worker until every job is queued. The others are submitted once it runs:
  // until then the worker may hold the pool's lock, and the tried hand-over would miss.
  std::atomic<bool> holding{false};
  pool.Submit([&gate, &holding] {
    holding = true;
    std::lock_guard hold(gate);
    return WorkerPool::Completion();
  });
  while (!holding) {
    pool.DrainCompleted(0);
    std::this_thread::yield();
  }
  for (int p : {5, 1, 3, 2, 4})
    pool.Submit([p, &order] { return WorkerPool::Completion([p, &order] { order.push_back(p); }); }, double(p));
  pool.DrainCompleted(0);  // hands the staged jobs over
  gate.unlock();
  pool.WaitUntilIdle();
  while (pool.Outstanding() > 0) pool.DrainCompleted(100);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(WorkerPool, ShutdownDropsQueuedJobsAndAThrowingJobHandsBackNothing) {
  std::atomic<int> ran{0};
  {
    WorkerPool pool(1);
    pool.Submit([]() -> WorkerPool::Completion { throw 42; });
    pool.WaitUntilIdle();
    EXPECT_EQ(pool.DrainCompleted(10), 1);
    EXPECT_EQ(pool.Outstanding(), 0);
    for (int i = 0; i < 1000; ++i)
      pool.Submit([&ran] {
        ++ran;
        return WorkerPool::Completion();
      });
    pool.Shutdown();
    EXPECT_EQ(pool.ThreadCount(), 0);
    const int ranBeforeLateSubmit = ran.load();
    pool.Submit([&ran] {
      ran += 1000000;
      return WorkerPool::Completion();
    });
    pool.DrainCompleted(10);
    EXPECT_EQ(ran.load(), ranBeforeLateSubmit);
  }
}

}  // namespace
}  // namespace Stonemere
