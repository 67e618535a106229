#include "platform/engine/WorkerPool.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Stonemere {

namespace {
constexpr int WorkerNiceness = 5;  // below the threads that draw the frames
}  // namespace

WorkerPool::WorkerPool(int threads) {
  if (threads <= 0) threads = std::max(1, int(std::thread::hardware_concurrency()) - 1);
  _threads.reserve(std::size_t(threads));
  for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() { Shutdown(); }

void WorkerPool::Submit(Job job, double priority) {
  _outstanding.fetch_add(1);
  _staging.push_back({priority, _nextOrder++, std::move(job)});
  FlushStaging(false);
}

bool WorkerPool::FlushStaging(bool block) {
  if (_staging.empty()) return true;
  std::unique_lock lock(_mutex, std::defer_lock);
  if (block)
    lock.lock();
  else if (!lock.try_lock())
    return false;
  if (_stopping) {
    _outstanding.fetch_sub(int(_staging.size()));
    _staging.clear();
    return true;
  }
  const std::size_t added = _staging.size();
  for (Queued& q : _staging) _queue.push(std::move(q));
  _staging.clear();
  lock.unlock();
  // One worker per job: waking them all for one job would only have the rest contend for the
  // lock (and for the processors the owner needs).
  if (added >= _threads.size())
    _wake.notify_all();
  else
    for (std::size_t i = 0; i < added; ++i) _wake.notify_one();
  return true;
}

int WorkerPool::DrainCompleted(int maxCompletions, double maxSeconds) {
  FlushStaging(false);
  if (_readyNext >= _ready.size()) {
    _ready.clear();
    _readyNext = 0;
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (lock.owns_lock()) _ready.swap(_finished);
  }
  const auto start = std::chrono::steady_clock::now();
  int ran = 0;
  while (ran < maxCompletions && _readyNext < _ready.size()) {
    Completion done = std::move(_ready[_readyNext++]);
    _outstanding.fetch_sub(1);
    if (done) done();
    ++ran;
    if (maxSeconds > 0.0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= maxSeconds)
      break;
  }
  return ran;
}

void WorkerPool::CancelPending() {
  _outstanding.fetch_sub(int(_staging.size()));
  _staging.clear();
  std::lock_guard lock(_mutex);
  _outstanding.fetch_sub(int(_queue.size()));
  _queue = {};
  _idle.notify_all();
}

void WorkerPool::Shutdown() {
  {
    std::lock_guard lock(_mutex);
    if (_stopping && _threads.empty()) return;
    _stopping = true;
    _outstanding.fetch_sub(int(_queue.size()));
    _queue = {};
  }
  _wake.notify_all();
  for (std::thread& t : _threads)
    if (t.joinable()) t.join();
  _threads.clear();
  _outstanding.fetch_sub(int(_staging.size()));
  _staging.clear();
}

void WorkerPool::WaitUntilIdle() {
  FlushStaging(true);
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [&] { return _stopping || (_queue.empty() && _running == 0); });
  // Handed back here, under the lock this holds anyway: the next drain only tries the lock,
  // and a worker holding it for a moment (waking to an empty queue) would leave it all there.
  if (_readyNext >= _ready.size()) {
    _ready.clear();
    _readyNext = 0;
  }
  for (Completion& done : _finished) _ready.push_back(std::move(done));
  _finished.clear();
}

void WorkerPool::WorkerLoop() {
#if defined(__linux__)
  // Background work yields to the frame: with every core busy generating and meshing, the
  // main and render threads must not wait for a processor behind the workers they fed.
  setpriority(PRIO_PROCESS, id_t(gettid()), getpriority(PRIO_PROCESS, id_t(gettid())) + WorkerNiceness);
#endif
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
    if (_stopping) return;
    Job job = std::move(const_cast<Queued&>(_queue.top()).Work);
    _queue.pop();
    ++_running;
    lock.unlock();
    Completion done;
    try {
      done = job();
    } catch (...) {
      // A failing job hands back nothing; the owner sees it as finished.
      done = nullptr;
    }
    lock.lock();
    --_running;
    _finished.push_back(std::move(done));
    if (_queue.empty() && _running == 0) _idle.notify_all();
  }
}

}  // namespace Stonemere
