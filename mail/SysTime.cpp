/*
 * Provides the wrapping millisecond tick and the sleep behind timed waits.
 */
#include "SysTime.h"

#include <sched.h>
#include <time.h>

namespace zmx {

uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void SleepMs(int ms) {
  if (ms <= 0) {
    sched_yield();
    return;
  }
  timespec wait{ms / 1000, long(ms % 1000) * 1000000L};
  // nanosleep writes back the time left, so a signal does not shorten the sleep.
  while (nanosleep(&wait, &wait) != 0) {
  }
}

}  // namespace zmx
