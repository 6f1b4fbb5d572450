/*
 * Reads CLOCK_MONOTONIC as one nanosecond count, from which the counter and the tick are both
 * taken. A frequency is given only when that clock can be read.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {

namespace {
bool MonotonicNanoseconds(int64_t& out)
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    out = static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return true;
}
} // namespace

bool SystemClock::QueryCounter(int64_t& counter) const
{
    return MonotonicNanoseconds(counter);
}

bool SystemClock::QueryFrequency(int64_t& frequency) const
{
    int64_t probe = 0;
    if (!MonotonicNanoseconds(probe))
        return false;
    frequency = 1000000000LL;
    return true;
}

uint32_t SystemClock::TickMilliseconds() const
{
    int64_t ns = 0;
    MonotonicNanoseconds(ns);
    // Keeps the low 32 bits: 4294967301 ms gives 5. A failed reading gives 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(ns / 1000000LL));
}

const SystemClock& SystemClock::Instance()
{
    static const SystemClock clock;
    return clock;
}

} // namespace platform
