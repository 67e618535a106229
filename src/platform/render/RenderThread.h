#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/render/GpuCommands.h"

namespace Stonemere {

// The thread that owns the GL context and runs what the main thread records in the context's
// queue (GpuCommands).
// The main thread hands a batch over at the end of each frame and goes on at once: a frame
// that is still waiting when the next arrives is replaced by it, so the picture drawn is
// always the newest, while everything the frames made or deleted runs in order.
class RenderThread {
 public:
  // `attach` runs first on the new thread (it makes the GL context current there), `detach`
  // last (it lets go of the context, so another thread can take it).
  // `commands` is the queue of the context; it must outlive the thread.
  RenderThread(GpuCommands& commands, std::function<void()> attach, std::function<void()> detach);
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // From now on the queue records instead of running.
  void Start();
  // Runs everything handed over or recorded, then ends the thread; commands run at once on
  // the calling thread again afterwards.
  void Stop();
  bool Running() const { return _thread.joinable(); }

  // Main thread, never waits: moves `batch` into the waiting hand-over, unless the render
  // thread holds the lock this moment; then `batch` keeps its commands for the next try.
  void TryHand(GpuBatch& batch);
  // The same, waiting for the lock if it must (shutting down).
  void Hand(GpuBatch& batch);

  // Hand-overs since the render thread last took one: it is stalled (a driver blocking the swap
  // of a hidden window, say) when this keeps growing.
  int HandsWaiting() const { return _handsWaiting.load(std::memory_order_relaxed); }
  static constexpr int StalledAfterHands = 30;

  // Frames drawn so far, and the last one's wall-clock and processor milliseconds.
  int FramesDrawn() const { return _framesDrawn.load(std::memory_order_relaxed); }
  double LastFrameMs() const { return _lastFrameMs.load(std::memory_order_relaxed); }
  double LastFrameCpuMs() const { return _lastFrameCpuMs.load(std::memory_order_relaxed); }
  // Milliseconds from the end of the frame drawn before the last to the end of the last: how
  // long the player saw the one before.
  double LastIntervalMs() const { return _lastIntervalMs.load(std::memory_order_relaxed); }

 private:
  void Loop();
  void HandLocked(GpuBatch& batch);

  GpuCommands& _commands;
  std::function<void()> _attach, _detach;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _wake;
  GpuBatch _waiting;  // guarded by _mutex
  bool _stopping = false;  // guarded by _mutex
  std::atomic<int> _framesDrawn{0};
  std::atomic<int> _handsWaiting{0};
  std::atomic<double> _lastFrameMs{0.0}, _lastFrameCpuMs{0.0}, _lastIntervalMs{0.0};
};

}  // namespace Stonemere
