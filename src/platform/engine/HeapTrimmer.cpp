/*
 * Runs a background thread that sleeps on a condition variable between heap trims and records
 * their number and longest duration. The destructor sets the stop flag under the mutex, wakes the
 * thread and joins it.
 */
#include "platform/engine/HeapTrimmer.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace Stonemere {

HeapTrimmer::HeapTrimmer(double intervalSeconds) : _interval(intervalSeconds), _thread([this] { Loop(); }) {}

HeapTrimmer::~HeapTrimmer() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
}

void HeapTrimmer::TrimNow() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (ms > _longestMs.load(std::memory_order_relaxed)) _longestMs.store(ms, std::memory_order_relaxed);
  _trims.fetch_add(1, std::memory_order_relaxed);
}

double HeapTrimmer::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

void HeapTrimmer::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    if (_wake.wait_for(lock, std::chrono::duration<double>(_interval), [this] { return _stopping; })) return;
    // The mutex is released during the trim so that the destructor can set _stopping meanwhile;
    // its join then waits for that trim to end.
    lock.unlock();
    TrimNow();
    lock.lock();
  }
}

}  // namespace Stonemere
