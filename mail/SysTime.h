// Millisecond ticks, sleeps and tick comparison of the library.
#pragma once

#include <cstdint>

namespace zmx {

// Milliseconds of a monotonic clock, wrapping like a 32-bit tick counter.
uint32_t TickCount();
// a is after b; compared by signed difference, so the wrap does no harm.
inline bool TickAfter(uint32_t a, uint32_t b) { return int32_t(a - b) > 0; }
// Sleeps ms milliseconds; 0 only yields the processor.
void SleepMs(int ms);

}  // namespace zmx
