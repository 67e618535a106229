#pragma once
#include <ctime>

namespace Stonemere::ThreadClock {

// The calling thread's own processor time in milliseconds: what it worked, without the time it
// waited or other processes had the processor (frame figures on a busy machine).
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

}  // namespace Stonemere::ThreadClock
