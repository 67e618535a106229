#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace Stonemere {

// Background threads for plain-data work (chunk generation, meshing). A job runs on a worker
// and returns a completion; completions run on the thread that calls DrainCompleted, under a
// budget, so the main thread takes results without ever waiting for a worker: it only tries
// the shared lock and leaves the exchange for the next frame when a worker holds it.
class WorkerPool {
 public:
  using Completion = std::function<void()>;
  using Job = std::function<Completion()>;

  // threads <= 0 picks hardware threads - 1 (at least 1).
  explicit WorkerPool(int threads = 0);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // Queues a job; lower priority values run first (e.g. the distance to the player).
  // Callable from the owning thread; the job reaches the workers at the next Submit or Drain
  // that gets the lock.
  void Submit(Job job, double priority = 0.0);
  // Runs at most maxCompletions finished jobs' completions, stopping early once maxSeconds
  // (<= 0: no time limit) have passed. Returns how many ran.
  int DrainCompleted(int maxCompletions, double maxSeconds = 0.0);
  // Drops every job not yet started (their completions never run).
  void CancelPending();
  // Stops the workers after their current job and joins them; queued jobs are dropped.
  void Shutdown();

  int ThreadCount() const { return int(_threads.size()); }
  // Jobs submitted whose completion has not run yet (queued, running or finished).
  int Outstanding() const { return _outstanding.load(); }
  // Blocks until every submitted job has finished and been handed back. Tools and tests only.
  void WaitUntilIdle();

 private:
  struct Queued {
    double Priority;
    std::uint64_t Order;
    Job Work;
    bool operator<(const Queued& o) const {
      return Priority != o.Priority ? Priority > o.Priority : Order > o.Order;
    }
  };
  void WorkerLoop();
  bool FlushStaging(bool block);

  std::vector<std::thread> _threads;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::priority_queue<Queued> _queue;
  std::vector<Completion> _finished;
  int _running = 0;
  bool _stopping = false;
  std::atomic<int> _outstanding{0};
  // Owner-thread side: jobs waiting for the lock, completions taken but not yet run.
  std::vector<Queued> _staging;
  std::vector<Completion> _ready;
  std::size_t _readyNext = 0;
  std::uint64_t _nextOrder = 0;
};

}  // namespace Stonemere
