#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Stonemere {

// Gives the heap's free pages back to the system every 5 s, on a thread of its own.
// The allocator keeps what a thread frees in that thread's arena and hands back only the end
// of a heap: pages freed in the middle stay resident. What the GL driver allocates for each
// frame on the render thread (most of it while the interface is drawn) swings by tens of MB
// with what is on screen, so without this the process would keep, for good, the pages of
// the largest frame it ever drew. Trimming holds each arena's lock while it walks it, which
// is why it runs here and not on the main thread. The pages of a frame's peak come back
// within frames, so what is resident between trims climbs back towards the recent peak: every
// 5 s keeps it near what the game holds; the cost is a few thousand page faults a second.
class HeapTrimmer {
 public:
  explicit HeapTrimmer(double intervalSeconds = 5.0);
  ~HeapTrimmer();
  HeapTrimmer(const HeapTrimmer&) = delete;
  HeapTrimmer& operator=(const HeapTrimmer&) = delete;

  // Trims at once, on the calling thread.
  void TrimNow();
  int Trims() const { return _trims.load(std::memory_order_relaxed); }
  // The longest trim so far, in milliseconds of the trimming thread's wall clock.
  double LongestTrimMs() const { return _longestMs.load(std::memory_order_relaxed); }

  // Bytes of this process's memory resident now.
  static double ResidentBytes();

 private:
  void Loop();

  double _interval;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stopping = false;  // guarded by _mutex
  std::atomic<int> _trims{0};
  std::atomic<double> _longestMs{0.0};
  std::thread _thread;
};

}  // namespace Stonemere
