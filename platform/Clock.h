#pragma once
#include <cstdint>

namespace platform {

// The two clocks the frame timer reads: a high-resolution counter and a
// 32-bit millisecond tick that wraps after about 49 days.
class Clock {
public:
    virtual ~Clock() = default;
    // False when no high-resolution counter can be read.
    virtual bool QueryCounter(int64_t& counter) const = 0;
    virtual bool QueryFrequency(int64_t& frequency) const = 0;
    virtual uint32_t TickMilliseconds() const = 0;
};

// CLOCK_MONOTONIC in nanoseconds (frequency 1e9), and a tick taken from it.
class SystemClock final : public Clock {
public:
    bool QueryCounter(int64_t& counter) const override;
    bool QueryFrequency(int64_t& frequency) const override;
    uint32_t TickMilliseconds() const override;

    // The one clock the program runs on.
    static const SystemClock& Instance();
};

} // namespace platform
