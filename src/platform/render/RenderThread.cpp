/*
 * Runs recorded GL batches on a thread of its own. Hands append to _waiting under the lock; Loop
 * swaps that batch out, runs it unlocked and publishes timings through atomics. Stop lets the loop
 * empty _waiting before it joins.
 */
#include "platform/render/RenderThread.h"

#include <chrono>
#include <utility>

#include "platform/engine/ThreadClock.h"

namespace Stonemere {

RenderThread::RenderThread(GpuCommands& commands, std::function<void()> attach, std::function<void()> detach)
    : _commands(commands), _attach(std::move(attach)), _detach(std::move(detach)) {}

RenderThread::~RenderThread() { Stop(); }

void RenderThread::Start() {
  if (Running()) return;
  _stopping = false;
  _thread = std::thread([this] { Loop(); });
  _commands.Attach(this);
}

void RenderThread::Stop() {
  if (!Running()) return;
  // Detaching comes before _stopping is set, while the loop is still there to run what is handed
  // over.
  _commands.Detach();
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
}

// Expects _mutex to be locked by the caller and unlocks it itself.
void RenderThread::HandLocked(GpuBatch& batch) {
  std::vector<GpuBatch::Command> dropped = _waiting.Append(std::move(batch));
  batch.Clear();
  _handsWaiting.fetch_add(1, std::memory_order_relaxed);
  _mutex.unlock();
  _wake.notify_one();
  // The replaced frame's commands hold shared GPU cells: let go of them outside the lock.
  dropped.clear();
}

void RenderThread::TryHand(GpuBatch& batch) {
  if (!_mutex.try_lock()) return;
  HandLocked(batch);
}

void RenderThread::Hand(GpuBatch& batch) {
  _mutex.lock();
  HandLocked(batch);
}

void RenderThread::Loop() {
  if (_attach) _attach();
  using Clock = std::chrono::steady_clock;
  Clock::time_point previousEnd{};
  GpuBatch batch;
  for (;;) {
    {
      std::unique_lock lock(_mutex);
      // HasFrame is tested as well, so a frame without commands still wakes the loop and is
      // counted.
      _wake.wait(lock, [this] { return !_waiting.Empty() || _waiting.HasFrame || _stopping; });
      if (_waiting.Empty() && !_waiting.HasFrame) break;  // stopping, and nothing is left
      // The local batch is empty here, so the swap leaves _waiting empty and holds the lock only
      // briefly.
      std::swap(batch, _waiting);
      _handsWaiting.store(0, std::memory_order_relaxed);
    }
    const Clock::time_point start = Clock::now();
    const double startCpu = ThreadClock::CpuMs();
    batch.RunAll();
    if (batch.HasFrame) {
      _lastFrameMs.store(std::chrono::duration<double, std::milli>(Clock::now() - start).count(), std::memory_order_relaxed);
      _lastFrameCpuMs.store(ThreadClock::CpuMs() - startCpu, std::memory_order_relaxed);
      const Clock::time_point end = Clock::now();
      // The first frame has no predecessor and so gives no interval.
      if (previousEnd != Clock::time_point{})
        _lastIntervalMs.store(std::chrono::duration<double, std::milli>(end - previousEnd).count(), std::memory_order_relaxed);
      previousEnd = end;
      _framesDrawn.fetch_add(1, std::memory_order_relaxed);
    }
    batch.Clear();
  }
  if (_detach) _detach();
}

}  // namespace Stonemere
